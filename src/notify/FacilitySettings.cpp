/*
 * Reads the facility's settings row through a transaction and checks the facility code's form;
 * SettingsRow edits the same row through the shared dataset Tbl_Tanimlar, posting each value at
 * once and leaving the commit to save() and the rollback to discard().
 */
#include "notify/FacilitySettings.h"

#include "core/Formats.h"
#include "data/DataModules.h"
#include "data/fb/Statement.h"
#include "data/queries/GuestQueries.h"

#include <algorithm>

FacilitySettings FacilitySettings::read(fb::Transaction &tr)
{
    FacilitySettings s;
    const QVector<QVariant> row = fb::queryRow(tr, Queries::facilitySettings());
    // With no row, exists stays false and every field keeps its default, the time null.
    if (row.isEmpty()) return s;
    s.exists = true;
    // Columns are taken by position, so their order must follow the query's.
    s.tesisAdi = Formats::text(row[0]);
    s.xmlDizin = Formats::text(row[1]);
    s.programDizin = Formats::text(row[2]);
    s.gonderimSaat = row[3].toTime();
    s.saatAktif = Formats::text(row[4]);
    return s;
}

bool facilityCodeValid(const QString &code)
{
    // "12345" passes; "1234" and "12a45" fail; only ASCII digits count.
    return code.size() == 5 && std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

SettingsRow::SettingsRow(TFrm_DataModule *dm) : m_dm(dm) {}

void SettingsRow::open()
{
    if (!m_dm->Tbl_Tanimlar->isOpen()) m_dm->Tbl_Tanimlar->open();
}

void SettingsRow::reread()
{
    Dataset *d = m_dm->Tbl_Tanimlar;
    if (d->state() == Dataset::State::Edit || d->state() == Dataset::State::Insert) d->cancel();
    d->close();
    d->open();
}

QVariant SettingsRow::value(const QString &column) const
{
    Dataset *d = m_dm->Tbl_Tanimlar;
    if (!d->isOpen() || d->position() < 0) return {};
    return d->value(column);
}

QString SettingsRow::text(const QString &column) const { return Formats::text(value(column)); }

void SettingsRow::set(const QString &column, const QVariant &value)
{
    open();
    Dataset *d = m_dm->Tbl_Tanimlar;
    if (d->state() == Dataset::State::Browse) {
        // An edit is begun only from Browse; no current record means an empty table, so the row is
        // inserted.
        if (d->position() < 0)
            d->insert();
        else
            d->edit();
    }
    d->setValue(column, value);
    d->post();
}

void SettingsRow::save()
{
    open();
    Dataset *d = m_dm->Tbl_Tanimlar;
    if (d->state() == Dataset::State::Edit || d->state() == Dataset::State::Insert) d->post();
    // Retaining keeps Tr2 and the open dataset alive after the commit; fullRefresh then rereads
    // the row.
    m_dm->Tr2.commitRetaining();
    d->fullRefresh();
}

void SettingsRow::discard()
{
    Dataset *d = m_dm->Tbl_Tanimlar;
    if (d->state() == Dataset::State::Edit || d->state() == Dataset::State::Insert) d->cancel();
    m_dm->Tr2.rollbackRetaining();
    d->close();
    d->open();
}
