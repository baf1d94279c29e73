// Runs one restore or backup of a SQLite account set in a process of its own,
// so that a test can kill it between two steps (LTSALE_TEST_STOP_AT):
//   maintenancechild restore <set file> <backup file>
//   maintenancechild backup <set file> <target file>
#include "lterror.h"
#include "maintenance.h"
#include "tdm.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || (args.at(1) != QLatin1String("restore") && args.at(1) != QLatin1String("backup"))) {
        std::fprintf(stderr, "usage: maintenancechild restore|backup <set file> <file>\n");
        return 2;
    }
    AppSettings settings;
    Tdm dm(settings);
    try {
        dm.connectTo(ConnectionTarget::sqlite(args.at(2)));
    } catch (const LtError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const Maintenance::Result r = args.at(1) == QLatin1String("restore") ? Maintenance::restore(dm, args.at(3))
                                                                         : Maintenance::backup(dm, args.at(3));
    std::fprintf(stdout, "%s\n", r.message.toUtf8().constData());
    return r.ok() ? 0 : 1;
}
