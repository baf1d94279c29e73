#pragma once

#include "reporttemplate.h"

#include <QByteArray>
#include <QString>

// The XML of a template: the inverse of ReportTemplate::parse. What the parser
// would take by default is left out, so a written template reads like one made
// by hand (Reports/README). Objects of a kind the writer does not edit are kept
// as they were read, with their new place and size.
namespace ReportTemplateWriter {

QByteArray write(const ReportTemplate &t);

// "pageheader" for the page header …, as the band's type attribute names it.
QString bandTypeName(ReportBand::Type type);

// Whether two templates print the same: every value the parser sets, expressions
// compared as parsed. `difference` says where they part.
bool equivalent(const ReportTemplate &a, const ReportTemplate &b, QString *difference = nullptr);

} // namespace ReportTemplateWriter
