#include "data/queries/DeskToolQueries.h"

namespace DeskToolQueries {
const QString kPhonesSql = QStringLiteral("select * from ONEMLI_TELEFONLAR order by ID");
} // namespace DeskToolQueries
