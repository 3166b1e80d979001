/*
 * Sorts a Firebird engine error into a Kind and turns it into a Turkish message for a clerk.
 * kindOf looks at the operating system errors first, then at lost connections, then at GDS codes
 * in a fixed order. message picks a text for that kind and, for every kind but Other, adds the
 * engine's own text through FaultText::withDetail. describe sends any std::exception that is an
 * engine error through message, and gives any other its own text.
 */
#include "data/EngineFault.h"

#include <QRegularExpression>
#include <cerrno>
#include <ibase.h>

#include "core/FaultText.h"
#include "data/Dataset.h"

namespace EngineFault {

// The order of the checks decides when one error carries several causes. An error with both ENOSPC
// and isc_lock_conflict is DiskFull, because the OS errors are walked first. Among the OS errors,
// the first one that matches decides.
Kind kindOf(const fb::Error &e)
{
    // True when the error carries at least one of the given GDS codes; an empty list gives false.
    const auto any = [&e](std::initializer_list<qint64> codes) {
        for (qint64 c : codes)
            if (e.hasGds(c)) return true;
        return false;
    };
    for (int os : e.osErrors()) {
        if (os == ENOSPC || os == EDQUOT || os == EFBIG) return Kind::DiskFull;
        if (os == EROFS) return Kind::ReadOnly;
    }
    if (e.isConnectionLost() || any({isc_net_connect_err, isc_unavailable})) return Kind::ConnectionLost;
    if (any({isc_already_opened})) return Kind::OpenElsewhere;
    if (any({isc_lock_conflict})) return Kind::HeldElsewhere;
    if (any({isc_update_conflict, isc_deadlock})) return Kind::ChangedElsewhere;
    // Arithmetic exceptions count as TooLong as well, covering a number too large for its column.
    if (any({isc_string_truncation, isc_arith_except})) return Kind::TooLong;
    if (any({isc_read_only_database, isc_read_only})) return Kind::ReadOnly;
    return Kind::Other;
}

namespace {
QString tooLong(const fb::Error &e)
{
    // Compiled once and shared by every call. The first "expected length N" in the engine text
    // gives the limit: with "expected length 30" the message says 30. Without such a phrase, the
    // general text is used.
    static const QRegularExpression expected(QStringLiteral("expected length (\\d+)"));
    const auto m = expected.match(e.text());
    if (m.hasMatch())
        return QStringLiteral("Girilen bir değer alanına sığmıyor (en çok %1 karakter). Değeri kısaltıp yeniden "
                              "kaydedin.")
            .arg(m.captured(1));
    return QStringLiteral("Girilen bir değer alanına sığmıyor (çok uzun ya da çok büyük). Değeri kısaltıp yeniden "
                          "kaydedin.");
}
} // namespace

// A RowConflict is returned as it stands, with no detail added, so its text is not wrapped twice.
QString message(const fb::Error &e)
{
    // A conflict the dataset found has its own Turkish text already.
    if (dynamic_cast<const RowConflict *>(&e)) return e.text();
    // Each case but Other fills m and breaks to the withDetail call at the end. Other returns at
    // once with a fixed prefix, a newline and the raw engine text.
    QString m;
    switch (kindOf(e)) {
    case Kind::ChangedElsewhere:
        m = QStringLiteral("Bu kayıt başka bir masada değiştiriliyor ya da değiştirildi; değişiklik kaydedilmedi. "
                           "Biraz sonra ekranı yenileyip değişikliği yeniden yapın.");
        break;
    case Kind::HeldElsewhere:
        m = QStringLiteral("Bu kayıt şu anda başka bir masada kullanılıyor; değişiklik kaydedilmedi. Biraz sonra "
                           "yeniden deneyin.");
        break;
    case Kind::TooLong:
        m = tooLong(e);
        break;
    case Kind::ConnectionLost:
        m = QStringLiteral("Veri tabanı bağlantısı koptu. Son işlem kaydedilmedi. Veri tabanı sunucusunun ve ağın "
                           "çalıştığını denetleyin, sonra programı kapatıp yeniden giriş yapın.");
        break;
    case Kind::OpenElsewhere:
        m = QStringLiteral("Veri tabanı dosyası başka bir programda açık (örneğin masa programında). Gömülü veri "
                           "tabanını aynı anda yalnızca bir program açabilir: öteki programı kapatın ya da "
                           "birden çok program için bir veri tabanı sunucusu kullanın.");
        break;
    case Kind::DiskFull:
        m = QStringLiteral("Veri tabanının diski dolu; son işlem kaydedilmedi. Diskte yer açıp yeniden deneyin.");
        break;
    case Kind::ReadOnly:
        m = QStringLiteral("Veri tabanı salt okunur bir yerde; son işlem kaydedilmedi. Veri tabanı klasörünün "
                           "yazılabilir olmasını sağlayın.");
        break;
    case Kind::Other:
        return QStringLiteral("Veri tabanı hatası:\n") + e.text();
    }
    return FaultText::withDetail(m, e.text());
}

QString describe(const std::exception &e)
{
    // Only fb::Error and the types derived from it take the classified path. Any other exception's
    // what() is read as UTF-8.
    if (const auto *engine = dynamic_cast<const fb::Error *>(&e)) return message(*engine);
    return QString::fromUtf8(e.what());
}

} // namespace EngineFault
