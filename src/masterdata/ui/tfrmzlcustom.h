/*
 * Customer and supplier page: TfrmPartnerPage with only a constructor.
 */
#pragma once

#include "tfrmpartnerpage.h"

// "客户,供应商资料管理"
class TfrmZlCustom : public TfrmPartnerPage
{
    Q_OBJECT
public:
    explicit TfrmZlCustom(Tdm &dm, QWidget *parent = nullptr);
};
