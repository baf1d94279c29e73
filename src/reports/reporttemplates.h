#pragma once

#include "billtype.h"

#include <QString>

struct AppSettings;

// Templates live in the home folder's Reports/, where users may redesign them;
// the delivered ones are copied there when missing.
namespace ReportTemplates {

QString folder(const AppSettings &settings);
// Reports/<base name>.xml of a kind; empty for a kind without a template. A kind
// printed in several layouts (the statistics by partner, handler or goods) names
// the layout: Reports/<base name>_<variant>.xml.
QString fileName(const AppSettings &settings, TBillType kind, const QString &variant = {});

// Copies every delivered template (and its README and pictures) that the home
// folder lacks; a file already there is never replaced. Returns the number copied;
// failures go to `error` and the copying goes on with the next file.
int installMissing(const AppSettings &settings, QString *error = nullptr);
int installMissing(const QString &fromDir, const QString &toDir, QString *error = nullptr);

} // namespace ReportTemplates
