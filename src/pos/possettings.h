#pragma once

#include <QString>

// POS.INI, section POS, in the program's home folder.
struct PosSettings
{
    bool ifPrint = true;
    bool ifPrview = false; // true: print straight to the printer, false: preview
    QString port = QStringLiteral("LPT1");
    QString band = QStringLiteral("9600");
    QString command;
    QString stock;
    // A device used instead of the port's default (/dev/usb/lp0, /dev/ttyS0 ...),
    // one of CashDrawer::allowedDevices(); e.g. a USB serial adapter /dev/ttyUSB0.
    QString device;
    // Receipts on 58 mm rolls whose printable width is 48 mm.
    bool narrow = false;
    // The customer-facing display window (on the second screen when there is one).
    bool customerDisplay = false;

    // As the register reads it (an absent IfPrview previews) or the settings
    // dialog shows it (an absent IfPrview is ticked).
    enum Reader { Register, Dialog };
    static PosSettings load(const QString &appPath, Reader reader = Register);
    // Writes the keys the dialog edits; false with the reason when the file cannot be written.
    bool save(const QString &appPath, QString *error = nullptr) const;
    static QString fileName(const QString &appPath);
};
