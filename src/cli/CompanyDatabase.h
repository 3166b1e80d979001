#pragma once
#include <QString>
#include <memory>
#include <optional>

#include "app/Installation.h"
#include "data/fb/Attachment.h"
#include "reports/Report.h"

class QTextStream;

// The installation of --kurulum, its settings file checked; nothing, with the reason written to
// `err`, when a command cannot use it.
std::optional<Installation> checkedInstallation(const QString &root, QTextStream &err);

// The company's guest database of an installation, opened as a command needs it: the
// installation's settings file checked, the installation made current, the registry and the
// guest database brought up to date. Null, with the reason written to `err`, when the command
// cannot go on; an engine error is thrown as fb::Error.
// `company`, when given, receives the company's record of the registry.
std::unique_ptr<fb::Attachment> openCompanyDatabase(const QString &root, const QString &firma, QTextStream &err,
                                                    ReportRecord *company = nullptr);

// Only the company's record of the registry (the installation checked and made current); false,
// with the reason written to `err`, when there is none.
bool readCompany(const QString &root, const QString &firma, QTextStream &err, ReportRecord *company);

// The company's DATA_YOL from its record.
QString dataYolOf(const ReportRecord &company);
