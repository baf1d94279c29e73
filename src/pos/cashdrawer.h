#pragma once

#include "lterror.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The cash drawer behind the receipt printer (LPT) or on a serial port (COM). The
// stored command is a text such as "Chr(27)+'p'+Chr(0)+Chr(25)+Chr(250)"; the
// drawer receives the bytes it denotes.
namespace CashDrawer {

class Error : public LtError
{
public:
    using LtError::LtError;
};

// The seven commands offered by the settings dialog, as stored.
const QStringList &commands();
const QStringList &ports();
const QStringList &baudRates();

// The bytes of a command text: chr(n) (any case, n 0..255) and quoted letters
// ('p' or "p"), joined by +. Throws Error naming the part it cannot read.
QByteArray parse(const QString &command);

// Where a port name writes: LPT1..4 the printer devices /dev/usb/lp0..3, COM1..6
// /dev/ttyS0..5. `device` (from POS.INI) replaces that when it is one of
// allowedDevices(); empty when the port name is neither.
QString devicePath(const QString &port, const QString &device = {});
// The device paths a POS.INI may name instead of the default.
const QStringList &allowedDevices();
bool isSerial(const QString &port);

// Writes the bytes to a printer device (opened, written, flushed, closed).
void writeToPrinter(const QString &path, const QByteArray &bytes);
// Opens the serial device at the baud rate (8N1, no flow control) and writes the
// bytes. Throws Error with initFailed() when the port does not open.
void writeToSerial(const QString &path, int baud, const QByteArray &bytes);

// F11 and "测试钱箱": the command sent to the port as POS.INI names it.
void open(const QString &port, const QString &baud, const QString &command, const QString &device = {});

inline const QString InitFailed = QStringLiteral("初始化COM端口失败。");
inline const QString SendFailed = QStringLiteral("打开钱箱失败。");

} // namespace CashDrawer
