/*
 * Company staff page: TfrmPartnerPage with only a constructor.
 */
#pragma once

#include "tfrmpartnerpage.h"

// "公司职员信息管理"
class TfrmZlEmployee : public TfrmPartnerPage
{
    Q_OBJECT
public:
    explicit TfrmZlEmployee(Tdm &dm, QWidget *parent = nullptr);
};
