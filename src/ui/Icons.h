#pragma once
#include <QIcon>
#include <QString>

// The program's icons live in a resource of this static library; its registration has to be
// pulled in explicitly. uiIcon() does that itself on first use.
void initUiResources();

// The icon ":/icons/<name>.svg", e.g. uiIcon("kaydet"); a null icon for an unknown name.
QIcon uiIcon(const QString &name);
