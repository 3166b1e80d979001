/*
 * Shows the desk's changes to the document-code mapping as an editable four-column table and turns
 * them back into a NationalityCodes on "Kaydet". Each row holds a document code and a country code
 * typed by the clerk, plus two read-only cells that showCountry fills: the built-in match for the
 * document code and the name of the chosen country. Any edit to the Document or Country cell
 * refreshes that row's read-only cells. kaydet checks every row and builds a fresh mapping;
 * m_codes is replaced and the dialog accepted only when all rows pass, while "İptal" rejects and
 * leaves m_codes as it was given.
 */
#include "stays/TFrm_Uyruk_Kodlari.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/Icons.h"
#include "ui/Messages.h"
#include "ui/Style.h"

namespace {
// Column indexes in header order, 0 to 3, used as the table's column numbers.
enum Column { Document, BuiltIn, Country, Name };
}

TFrm_Uyruk_Kodlari::TFrm_Uyruk_Kodlari(const NationalityCodes &codes, const QHash<QString, QString> &countries,
                                       QWidget *parent)
    : QDialog(parent), m_codes(codes), m_countries(countries)
{
    setObjectName(QStringLiteral("TFrm_Uyruk_Kodlari"));
    setWindowTitle(QStringLiteral("Uyruk Kodları"));
    auto *layout = new QVBoxLayout(this);
    auto *help = new QLabel(QStringLiteral("Belgelerdeki uyruk kodunun ülke listesindeki karşılığı. Burada yalnız "
                                           "programın hazır tablosundan farklı olanlar durur; ülke kodu boş "
                                           "bırakılan belge kodu eşleştirilmez."),
                            this);
    help->setWordWrap(true);
    Style::setRole(help, "help");
    layout->addWidget(help);

    m_table = new QTableWidget(0, 4, this);
    m_table->setObjectName(QStringLiteral("grdKodlar"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Belge Kodu"), QStringLiteral("Hazır Karşılığı"),
                                        QStringLiteral("Ülke Kodu"), QStringLiteral("Ülke")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_table);
    // Rows are listed in sorted order of document code.
    QStringList keys = codes.overrides().keys();
    keys.sort();
    for (const QString &k : keys) addRow(k, codes.overrides().value(k));
    // Only edits to the two typed columns change what the read-only cells show, so other columns
    // are ignored.
    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == Document || item->column() == Country) showCountry(item->row());
    });

    auto *buttons = new QHBoxLayout;
    // Buttons are not auto-default, so Enter pressed while editing a cell does not press one of
    // them.
    auto button = [this, buttons](const QString &caption, const QString &icon) {
        auto *b = new QPushButton(uiIcon(icon), caption, this);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    connect(button(QStringLiteral("&Ekle"), QStringLiteral("ekle")), &QPushButton::clicked, this,
            &TFrm_Uyruk_Kodlari::ekle);
    connect(button(QStringLiteral("&Sil"), QStringLiteral("sil")), &QPushButton::clicked, this,
            &TFrm_Uyruk_Kodlari::sil);
    buttons->addStretch(1);
    connect(button(QStringLiteral("&Kaydet"), QStringLiteral("kaydet")), &QPushButton::clicked, this,
            &TFrm_Uyruk_Kodlari::kaydet);
    // Goes straight to reject, so nothing in the table reaches m_codes.
    connect(button(QStringLiteral("İ&ptal"), QStringLiteral("iptal")), &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(buttons);
    resize(560, 420);
}

void TFrm_Uyruk_Kodlari::addRow(const QString &document, const QString &country)
{
    // showCountry reads all four items of the row, so it is called once at the end, after every
    // item exists, with the table's signals kept quiet until then.
    const QSignalBlocker quiet(m_table);
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    m_table->setItem(row, Document, new QTableWidgetItem(document));
    auto *builtIn = new QTableWidgetItem;
    builtIn->setFlags(builtIn->flags() & ~Qt::ItemIsEditable);
    m_table->setItem(row, BuiltIn, builtIn);
    m_table->setItem(row, Country, new QTableWidgetItem(country));
    auto *name = new QTableWidgetItem;
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    m_table->setItem(row, Name, name);
    showCountry(row);
}

void TFrm_Uyruk_Kodlari::showCountry(int row)
{
    // Blocked so that filling the read-only cells does not raise itemChanged and call this again.
    const QSignalBlocker quiet(m_table);
    // Trimmed and upper-cased the same way kaydet does, so " tr" shows the same matches as "TR".
    const QString document = m_table->item(row, Document)->text().trimmed().toUpper();
    const QString country = m_table->item(row, Country)->text().trimmed().toUpper();
    m_table->item(row, BuiltIn)->setText(NationalityCodes::builtIn(document));
    // An unknown country code gives an empty name, since QHash::value returns an empty string for
    // a missing key.
    m_table->item(row, Name)->setText(country.isEmpty() ? QStringLiteral("(eşleştirilmez)")
                                                        : m_countries.value(country));
}

void TFrm_Uyruk_Kodlari::ekle()
{
    // A row left empty in both typed cells is skipped by kaydet, so an unused added row does not
    // block saving.
    addRow(QString(), QString());
    m_table->setCurrentCell(m_table->rowCount() - 1, Document);
    m_table->editItem(m_table->item(m_table->rowCount() - 1, Document));
}

void TFrm_Uyruk_Kodlari::sil()
{
    const int row = m_table->currentRow();
    if (row < 0) {
        Messages::warning(this, QStringLiteral("Silinecek kayıt bulunamadı !"));
        return;
    }
    m_table->removeRow(row); // the code follows the built-in table again
}

bool TFrm_Uyruk_Kodlari::kaydet()
{
    // One to three capital letters A to Z after trimming and upper-casing: "tr " passes as "TR",
    // while "TR1" fails.
    static const QRegularExpression code(QStringLiteral("^[A-Z]{1,3}$"));
    // Built from scratch, so rows removed with "Sil" drop out of the mapping.
    NationalityCodes codes;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QString document = m_table->item(row, Document)->text().trimmed().toUpper();
        const QString country = m_table->item(row, Country)->text().trimmed().toUpper();
        if (document.isEmpty() && country.isEmpty()) continue;
        QString problem;
        // The document code is checked first. A non-empty country code must also be a key of the
        // countries list, and an empty one is allowed and leaves the code unmapped.
        if (!code.match(document).hasMatch())
            problem = QStringLiteral("Belge kodu bir ile üç harf olmalı: \"%1\"").arg(document);
        else if (!country.isEmpty() && !m_countries.contains(country))
            problem = QStringLiteral("\"%1\" ülke listesinde yok.").arg(country);
        if (!problem.isEmpty()) {
            Messages::warning(this, QStringLiteral("%1. satır: %2").arg(row + 1).arg(problem));
            // The cell to focus is chosen from the message text: only the document-code message
            // begins with "Belge".
            m_table->setCurrentCell(row, problem.startsWith(QLatin1String("Belge")) ? Document : Country);
            return false;
        }
        codes.set(document, country);
    }
    // Reached only after every row has passed, so a failed save leaves m_codes unchanged.
    m_codes = codes;
    accept();
    return true;
}
