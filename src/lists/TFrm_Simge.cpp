/*
 * Builds the legend of the room board's icons in code, with no form file. Three groups of
 * icon-and-caption entries are laid out in two columns, separated by sunken lines, with a Kapat
 * button at the end. Bed, note, wake-up and occupancy icons carry fixed captions. The room states
 * take their caption from RoomIcons::state. captions reads the captions back from the labels.
 */
#include "lists/TFrm_Simge.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/RoomIcons.h"

namespace {
struct Entry {
    QIcon icon;
    QString caption;
};

// Each entry is a 24-pixel icon in a 26×26 label, which keeps the icons in a fixed column,
// followed by a caption that takes the remaining width.
QWidget *entryWidget(const Entry &e, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    auto *icon = new QLabel(w);
    icon->setPixmap(e.icon.pixmap(QSize(24, 24)));
    icon->setFixedSize(26, 26);
    auto *text = new QLabel(e.caption, w);
    // captions finds the caption labels by this object name.
    text->setObjectName(QStringLiteral("lblSimge"));
    h->addWidget(icon);
    h->addWidget(text, 1);
    return w;
}
} // namespace

TFrm_Simge::TFrm_Simge(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrm_Simge"));
    setWindowTitle(QStringLiteral("Simge Açıklama"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    using namespace RoomIcons;
    auto legend = [](const QString &code) {
        const State *s = state(code);
        // A code that RoomIcons::state does not know shows the code itself as its caption.
        return Entry{stateIcon(code), s ? s->legend : code};
    };
    // Each group: the left column, then the right column.
    const QList<QPair<QList<Entry>, QList<Entry>>> groups = {
        {{{bedIcon(QStringLiteral("KAPALI")), QStringLiteral("Yatak Boş")},
          {bedIcon(QStringLiteral("BOS")), QStringLiteral("Misafir Var")},
          {bedIcon(QStringLiteral("DOLU")), QStringLiteral("Yatak Dolu")}},
         {{noteIcon(), QStringLiteral("Notu Var")}, {wakeUpIcon(), QStringLiteral("Uyandırma")}}},
        {{{occupancyIcon(QStringLiteral("DOLU")), QStringLiteral("Oda Dolu")}},
         {{occupancyIcon(QStringLiteral("BOS")), QStringLiteral("Oda Boş")}}},
        {{legend(QStringLiteral("TEMIZ")), legend(QStringLiteral("KIRLI")), legend(QStringLiteral("ARIZALI")),
          legend(QStringLiteral("PERSONEL"))},
         {legend(QStringLiteral("BLOKE")), legend(QStringLiteral("SATIS_KAPALI")),
          legend(QStringLiteral("RAHATSIZ_ETMEYIN"))}},
    };

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(16, 14, 16, 12);
    v->setSpacing(10);
    for (int g = 0; g < groups.size(); ++g) {
        if (g > 0) {
            auto *line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            v->addWidget(line);
        }
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(28);
        grid->setVerticalSpacing(4);
        const auto &[left, right] = groups.at(g);
        // The columns fill their own rows independently; in the first group, three entries on the
        // left and two on the right leave row 2 with a left entry only.
        for (int i = 0; i < left.size(); ++i) grid->addWidget(entryWidget(left.at(i), this), i, 0);
        for (int i = 0; i < right.size(); ++i) grid->addWidget(entryWidget(right.at(i), this), i, 1);
        // Equal stretch gives both columns the same share of extra width.
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        v->addLayout(grid);
    }
    auto *close = new QPushButton(QStringLiteral("&Kapat"), this);
    close->setObjectName(QStringLiteral("btnKapat"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    v->addWidget(close, 0, Qt::AlignRight);
    setMinimumWidth(340);
}

QStringList TFrm_Simge::captions() const
{
    QStringList out;
    // The labels come in the order they were created: each group's left column, then its right
    // column.
    for (const QLabel *l : findChildren<QLabel *>(QStringLiteral("lblSimge"))) out << l->text();
    return out;
}
