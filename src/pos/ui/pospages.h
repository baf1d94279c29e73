#pragma once

class QWidget;
class Tdm;

// Puts the POS pages under their menu items (mmPosBill, mmPosDay, mmPosMonth,
// mmPosDetail) and lets the print service print receipts through the register's
// routine.
void registerPosPages(Tdm &dm);

// 进入前台收银系统: the register on a new sale, modal.
void openPosRegister(Tdm &dm, QWidget *parent);
