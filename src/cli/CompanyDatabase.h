#pragma once
#include <QString>
#include <memory>

#include "data/fb/Attachment.h"

class QTextStream;

// The company's guest database of an installation, opened as a command needs it: the
// installation's settings file checked, the installation made current, the registry and the
// guest database brought up to date. Null, with the reason written to `err`, when the command
// cannot go on; an engine error is thrown as fb::Error.
std::unique_ptr<fb::Attachment> openCompanyDatabase(const QString &root, const QString &firma, QTextStream &err);
