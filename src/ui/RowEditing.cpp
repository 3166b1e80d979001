/*
 * Shared save and delete steps for a screen editing the current row of a Dataset. Texts are
 * checked against ISO-8859-9 before writing, and a column is set only when its value really
 * changes. RowConflict exceptions from post() or remove() become user warnings and return values.
 * A Locked conflict is passed on to the caller.
 */
#include "ui/RowEditing.h"

#include "core/Iso88599.h"
#include "data/Dataset.h"
#include "ui/Messages.h"

namespace RowEditing {

const QString kDeletedElsewhere =
    QStringLiteral("Bu kayıt başka bir bilgisayarda silinmiş. Değişiklikleriniz kaydedilmedi.");
const QString kChangedElsewhere =
    QStringLiteral("Bu kayıt siz düzenlerken başka bir bilgisayarda değiştirilmiş. Kayıt yeniden okundu ve sizin "
                   "değişiklikleriniz yeniden uygulandı; kontrol edip Tamam ile kaydediniz.");

bool storable(QWidget *parent, const QStringList &texts)
{
    QString bad;
    // Each distinct character that cannot be encoded, across all texts, is listed once in a single
    // warning; the function returns true when there are none.
    for (const QString &t : texts)
        for (char32_t c : Iso88599::unencodable(t)) {
            const QString s = QString::fromUcs4(&c, 1);
            if (!bad.contains(s)) bad += s;
        }
    if (bad.isEmpty()) return true;
    Messages::warning(parent, QStringLiteral("Şu karakterler kaydedilemez: %1").arg(bad));
    return false;
}

void setIfChanged(Dataset &d, const QString &column, const QVariant &value)
{
    const QVariant old = d.value(column);
    // Null and empty text count as the same value. So old NULL with new "" writes nothing, old "5"
    // with new int 5 compares equal as text, and an empty new value is stored as a null QVariant.
    const bool oldEmpty = old.isNull() || old.toString().isEmpty();
    const bool newEmpty = value.isNull() || value.toString().isEmpty();
    if (oldEmpty && newEmpty) return;
    if (!oldEmpty && !newEmpty && old.toString() == value.toString()) return;
    d.setValue(column, newEmpty ? QVariant() : value);
}

Saved saveRow(QWidget *parent, Dataset &d, const std::function<void()> &write, const std::function<void()> &reshow)
{
    try {
        // edit() is called only from Browse; a row already in insert or edit state takes the
        // writes as they are.
        if (d.state() == Dataset::State::Browse) d.edit();
        write();
        d.post();
        return Saved::Yes;
    } catch (const RowConflict &conflict) {
        if (conflict.kind() == RowConflict::Kind::Locked) {
            // The pending edits are discarded before the exception goes to the caller.
            d.cancel();
            throw;
        }
        if (conflict.kind() == RowConflict::Kind::Deleted) {
            Messages::warning(parent, kDeletedElsewhere);
            return Saved::Deleted;
        }
        // reshow runs while the rejected edits are still pending; cancel() then drops them, and
        // Saved::Changed lets the caller have the clerk save again.
        if (reshow) reshow();
        d.cancel();
        Messages::warning(parent, kChangedElsewhere);
        return Saved::Changed;
    }
}

bool removeCurrent(QWidget *parent, Dataset &d, const QString &nothing, bool nothingAsWarning, const QString &question,
                   const std::function<void()> &commit)
{
    if (d.isEmpty() || d.position() < 0) {
        if (nothingAsWarning)
            Messages::warning(parent, nothing);
        else
            Messages::information(parent, nothing);
        return false;
    }
    if (!Messages::question(parent, question, QStringLiteral("Dikkat"), Messages::Icon::Warning)) return false;
    try {
        d.remove();
    } catch (const RowConflict &conflict) {
        // A row already deleted elsewhere counts as removed; any other conflict is rethrown before
        // commit and refresh.
        if (conflict.kind() != RowConflict::Kind::Deleted) throw;
    }
    if (commit) commit();
    d.fullRefresh();
    return true;
}

} // namespace RowEditing
