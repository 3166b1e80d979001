#include "data/queries/DeskToolQueries.h"

namespace DeskToolQueries {
const QString kPhonesSql = QStringLiteral("select * from ONEMLI_TELEFONLAR order by ID");
} // namespace DeskToolQueries

namespace ReferenceQueries {
const QString kProvincesSql = QStringLiteral("select * from il_tanim order by kodu");
const QString kGuestTypesSql = QStringLiteral("select * from misafir_tipi order by id");
} // namespace ReferenceQueries
