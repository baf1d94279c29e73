/*
 * Opens a cash drawer by writing a byte command to a printer device file or a serial port. open()
 * maps the chosen port, or an explicitly listed device, to a path with devicePath(), turns the
 * command text into bytes with parse(), then sends them through writeToSerial() for COM ports and
 * writeToPrinter() otherwise. commands(), ports(), baudRates() and allowedDevices() are fixed
 * lists built once on first use. Parse and write problems are thrown as Error, while an unmapped
 * port makes open() return without doing anything.
 */
#include "cashdrawer.h"

#include <QFile>
#include <QRegularExpression>
#include <QSerialPort>

namespace CashDrawer {

// Preset command texts in the chr(n) and quoted-letter syntax that parse() accepts.
const QStringList &commands()
{
    static const QStringList list{
        QStringLiteral("chr(27)+'p'+chr(7)"),
        QStringLiteral("Chr(27)+'p'+Chr(0)+Chr(17)+Chr(8)"),
        QStringLiteral("Chr(27)+'p'+Chr(0)+Chr(5)+Chr(255)"),
        QStringLiteral("Chr(27)+'p'+Chr(0)+Chr(50)+Chr(200)"),
        QStringLiteral("Chr(27)+'p'+Chr(0)+Chr(60)+Chr(255)"),
        QStringLiteral("Chr(27)+'p'+Chr(0)+Chr(60)+Chr(240)"),
        QStringLiteral("Chr(27)+'p'+Chr(0)+Chr(100)+Chr(150)"),
    };
    return list;
}

const QStringList &ports()
{
    // The names devicePath() maps: LPT1 to LPT4 and COM1 to COM6.
    static const QStringList list{QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"),
                                  QStringLiteral("LPT4"), QStringLiteral("COM1"), QStringLiteral("COM2"),
                                  QStringLiteral("COM3"), QStringLiteral("COM4"), QStringLiteral("COM5"),
                                  QStringLiteral("COM6")};
    return list;
}

const QStringList &baudRates()
{
    static const QStringList list{QStringLiteral("1800"), QStringLiteral("4800"), QStringLiteral("9600"),
                                  QStringLiteral("19200")};
    return list;
}

QByteArray parse(const QString &command)
{
    // Matches a whole part such as chr(27) or CHR ( 7 ), case-insensitively, with one to three
    // digits; a number with more digits falls through to the unrecognised-part error.
    static const QRegularExpression chr(QStringLiteral("^chr\\s*\\(\\s*(\\d{1,3})\\s*\\)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    QByteArray out;
    const QString text = command.trimmed();
    // A blank command yields no bytes, and open() still goes on to the device with them.
    if (text.isEmpty())
        return out;
    // Split on '+' outside quotes, so "'+'" is a letter.
    QStringList parts;
    QString current;
    QChar quote;
    for (const QChar c : text) {
        // Inside quotes everything is kept, including '+' and the other quote sign, until the same
        // quote sign closes it.
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char('+')) {
            parts << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    if (!quote.isNull())
        throw Error(QStringLiteral("钱箱指令的引号不成对：%1").arg(text));
    // The text after the last '+' is the final part; a trailing '+' leaves an empty part, which
    // matches neither form and is rejected below.
    parts << current.trimmed();
    // For example chr(65)+'+' splits into chr(65) and '+', giving the byte 65 followed by the plus
    // sign.
    for (const QString &part : parts) {
        const auto match = chr.match(part);
        if (match.hasMatch()) {
            const int n = match.captured(1).toInt();
            // Three digits allow up to 999, so values above 255 are caught here.
            if (n > 255)
                throw Error(QStringLiteral("钱箱指令中的字符码超出0至255：%1").arg(part));
            out.append(char(n));
            continue;
        }
        // A quoted part must open and close with the same quote sign and be at least two
        // characters long; '' gives no bytes.
        const bool quoted = part.size() >= 2 && (part.front() == QLatin1Char('\'') || part.front() == QLatin1Char('"'))
            && part.back() == part.front();
        if (quoted) {
            const QString letters = part.mid(1, part.size() - 2);
            for (const QChar c : letters) {
                // Only characters up to 127 pass, so each becomes exactly one byte.
                if (c.unicode() > 127)
                    throw Error(QStringLiteral("钱箱指令只能含单字节字符：%1").arg(part));
                out.append(char(c.unicode()));
            }
            continue;
        }
        throw Error(QStringLiteral("无法识别的钱箱指令：%1").arg(part));
    }
    return out;
}

const QStringList &allowedDevices()
{
    // Built once: /dev/usb/lp0-3, /dev/lp0-3, /dev/ttyUSB0-9, /dev/ttyACM0-9 and /dev/ttyS0-5, 34
    // paths in all.
    static const QStringList list = [] {
        QStringList l;
        for (int i = 0; i < 4; ++i)
            l << QStringLiteral("/dev/usb/lp%1").arg(i) << QStringLiteral("/dev/lp%1").arg(i);
        for (int i = 0; i < 10; ++i)
            l << QStringLiteral("/dev/ttyUSB%1").arg(i) << QStringLiteral("/dev/ttyACM%1").arg(i);
        for (int i = 0; i < 6; ++i)
            l << QStringLiteral("/dev/ttyS%1").arg(i);
        return l;
    }();
    return list;
}

bool isSerial(const QString &port)
{
    // Any port name containing COM, in any case, counts as serial.
    return port.contains(QLatin1String("COM"), Qt::CaseInsensitive);
}

QString devicePath(const QString &port, const QString &device)
{
    const QString p = port.trimmed().toUpper();
    const bool lpt = p.contains(QLatin1String("LPT"));
    const bool com = p.contains(QLatin1String("COM"));
    if (!lpt && !com)
        return {};
    // An explicit device is used only when, after trimming, it is exactly one of allowedDevices;
    // otherwise the port name decides.
    if (!device.trimmed().isEmpty() && allowedDevices().contains(device.trimmed()))
        return device.trimmed();
    bool ok = false;
    // The number follows the three-letter prefix: COM3 gives 3 and /dev/ttyS2, LPT1 gives
    // /dev/usb/lp0, and COM7 or LPT5 give an empty path.
    const int n = p.mid(3).toInt(&ok);
    if (lpt && ok && n >= 1 && n <= 4)
        return QStringLiteral("/dev/usb/lp%1").arg(n - 1);
    if (com && ok && n >= 1 && n <= 6)
        return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    return {};
}

void writeToPrinter(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Append keeps QFile from truncating, which WriteOnly alone would imply, and Unbuffered skips
    // Qt's own write buffer.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        throw Error(QStringLiteral("无法打开%1：%2").arg(path, f.errorString()));
    // A short write or a failed flush is an error carrying the file's error text.
    if (f.write(bytes) != bytes.size() || !f.flush())
        throw Error(QStringLiteral("写入%1失败：%2").arg(path, f.errorString()));
    f.close();
}

void writeToSerial(const QString &path, int baud, const QByteArray &bytes)
{
    QSerialPort port;
    port.setPortName(path);
    if (!port.open(QIODevice::WriteOnly))
        throw Error(InitFailed);
    // A baud of 0, which toInt gives for blank or non-numeric text, falls back to 9600; the line
    // is then set to 8 data bits, no parity, one stop bit and no flow control.
    if (!port.setBaudRate(baud > 0 ? baud : 9600) || !port.setDataBits(QSerialPort::Data8)
        || !port.setParity(QSerialPort::NoParity) || !port.setStopBits(QSerialPort::OneStop)
        || !port.setFlowControl(QSerialPort::NoFlowControl))
        throw Error(InitFailed);
    qint64 written = 0;
    // write() may accept only part of the data, so the loop resumes from written until every byte
    // is queued, waiting up to 2000 ms each time; only a failed wait with bytes still pending is
    // an error.
    while (written < bytes.size()) {
        const qint64 n = port.write(bytes.constData() + written, bytes.size() - written);
        if (n < 0)
            throw Error(SendFailed);
        written += n;
        if (!port.waitForBytesWritten(2000) && port.bytesToWrite() > 0)
            throw Error(SendFailed);
    }
    port.close();
}

void open(const QString &port, const QString &baud, const QString &command, const QString &device)
{
    const QString path = devicePath(port, device);
    // Ports without a mapped path return here silently, before the command is even parsed.
    if (path.isEmpty())
        return;
    // Parsing happens before any device is opened, so a bad command throws without touching the
    // port.
    const QByteArray bytes = parse(command);
    if (isSerial(port))
        writeToSerial(path, baud.trimmed().toInt(), bytes);
    else
        writeToPrinter(path, bytes);
}

} // namespace CashDrawer
