/*
 * Each query is a function returning a reference to a function-local static QString, built on its
 * first call. The macro is undefined after use so it does not leak into other code.
 */
#include "data/queries/GuestQueries.h"

namespace Queries {

// Defines name() returning const QString&, built from the literal text.
#define QUERY(name, text)                                                                                              \
    const QString &name()                                                                                              \
    {                                                                                                                  \
        static const QString sql = QStringLiteral(text);                                                               \
        return sql;                                                                                                    \
    }

// Some texts use named parameters (:p1, :oda, :bugun) and others positional '?', so callers must
// bind each one in the matching way.
QUERY(guestById, "select * from kimlik where id=:p1")
QUERY(inHouseByRoomNumber, "Select * from Kimlik where durumu='0' and odano=:oda")
QUERY(arrivalsOn, "select * from kimlik\nwhere durumu=0 and GELISTARIHI= :bugun")
QUERY(departuresOn, "select * from kimlik\nwhere durumu=1 and AYRILISTARIHI= :bugun")
QUERY(stayStateAndRoom, "select durumu, oda_id from kimlik where id=?")
QUERY(inHouseCountOfRoom, "select count(*) from kimlik where durumu=0 and oda_id=?")

QUERY(roomStates, "select * from sp_oda_durum\norder by op_odano")
QUERY(roomStatesWithFreeBeds, "select * from sp_oda_durum\nwhere op_bos_yatak > 0\norder by op_odano")
QUERY(lockRoomBeds, "select coalesce(yatak, 0) from oda where id=? with lock")
QUERY(roomDefinitions, "select * from oda order by id")

QUERY(notificationRows, "select * from temp order by id")
QUERY(clearNotificationRows, "Delete from temp")
QUERY(facilitySettings,
      "select first 1 tesis_adi, xml_dizin, program_dizin, gonderim_saat, saat_aktif from tanimlar order by id")

QUERY(raisedSearchTexts, "select upper(cast(? as varchar(200) character set win1254) collate pxw_turk), "
                         "upper(cast(? as varchar(200) character set win1254) collate pxw_turk) from rdb$database")
QUERY(nameTrigramEntries, "select count(*) from (select first 2000 1 as n from ad_uclu where alan = ? and uclu = ?)")

#undef QUERY

} // namespace Queries
