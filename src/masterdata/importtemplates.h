#pragma once

#include <QString>

struct AppSettings;

// The import's blank workbooks (heading row only) live in the home folder's
// Excel/, where users fill them in; the delivered ones are copied there when
// missing, as the report templates are.
namespace ImportTemplates {

QString folder(const AppSettings &settings);

// Copies every delivered .xlsx and .xls the home folder lacks; a file already
// there is never replaced. Returns the number copied; failures go to `error`
// and the copying goes on with the next file.
int installMissing(const AppSettings &settings, QString *error = nullptr);
int installMissing(const QString &fromDir, const QString &toDir, QString *error = nullptr);

} // namespace ImportTemplates
