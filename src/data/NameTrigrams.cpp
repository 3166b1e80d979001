#include "data/NameTrigrams.h"

#include <QStringList>

#include "data/fb/Statement.h"
#include "data/fb/Transaction.h"

namespace NameTrigrams {

namespace {

// Each statement is committed on its own and may run again after an interrupted upgrade.
// UCLU compares byte by byte (the character set's own collation), so two different trigrams
// are never one key; SIRA_ADI sorts as KIMLIK.ADI does. The procedure gives each distinct
// trigram of a name once: UPPER is the one the search applies to the column.
const char *const kPrepare = R"SQL(
SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'AD_UCLU')) THEN
        EXECUTE STATEMENT 'CREATE TABLE AD_UCLU (
            KIMLIK_ID INTEGER NOT NULL,
            ALAN      SMALLINT NOT NULL,
            UCLU      VARCHAR(3) CHARACTER SET WIN1254 NOT NULL COLLATE WIN1254,
            SIRA_ADI  VARCHAR(60),
            CONSTRAINT PK_AD_UCLU PRIMARY KEY (KIMLIK_ID, ALAN, UCLU))';
END^

EXECUTE BLOCK AS
BEGIN
    IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_AD_UCLU_SIRA')) THEN
        EXECUTE STATEMENT 'CREATE INDEX IX_AD_UCLU_SIRA ON AD_UCLU (ALAN, UCLU, SIRA_ADI)';
END^

CREATE OR ALTER PROCEDURE AD_UCLULERI (ADI VARCHAR(60), SOYADI VARCHAR(60))
RETURNS (ALAN SMALLINT, UCLU VARCHAR(3) CHARACTER SET WIN1254 COLLATE WIN1254)
AS
    DECLARE VARIABLE METIN VARCHAR(60) CHARACTER SET WIN1254 COLLATE WIN1254;
    DECLARE VARIABLE I INTEGER;
BEGIN
    ALAN = 1;
    WHILE (ALAN <= 2) DO
    BEGIN
        METIN = UPPER(IIF(ALAN = 1, ADI, SOYADI));
        I = 1;
        WHILE (I <= COALESCE(CHAR_LENGTH(METIN), 0) - 2) DO
        BEGIN
            UCLU = SUBSTRING(METIN FROM I FOR 3);
            IF (POSITION(UCLU, METIN) = I) THEN
                SUSPEND;
            I = I + 1;
        END
        ALAN = ALAN + 1;
    END
END^

-- A change that leaves both names as they were, byte for byte, leaves the entries alone.
CREATE OR ALTER TRIGGER KIMLIK_AD_UCLU FOR KIMLIK ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 40
AS
BEGIN
    IF (UPDATING) THEN
        IF (NEW.ID = OLD.ID
            AND CAST(NEW.ADI AS VARCHAR(60) CHARACTER SET OCTETS)
                IS NOT DISTINCT FROM CAST(OLD.ADI AS VARCHAR(60) CHARACTER SET OCTETS)
            AND CHAR_LENGTH(NEW.ADI) IS NOT DISTINCT FROM CHAR_LENGTH(OLD.ADI)
            AND CAST(NEW.SOYADI AS VARCHAR(60) CHARACTER SET OCTETS)
                IS NOT DISTINCT FROM CAST(OLD.SOYADI AS VARCHAR(60) CHARACTER SET OCTETS)
            AND CHAR_LENGTH(NEW.SOYADI) IS NOT DISTINCT FROM CHAR_LENGTH(OLD.SOYADI)) THEN
            EXIT;
    IF (NOT INSERTING) THEN
        DELETE FROM AD_UCLU WHERE KIMLIK_ID = OLD.ID;
    IF (NOT DELETING) THEN
        INSERT INTO AD_UCLU (KIMLIK_ID, ALAN, UCLU, SIRA_ADI)
        SELECT NEW.ID, ALAN, UCLU, NEW.ADI FROM AD_UCLULERI(NEW.ADI, NEW.SOYADI);
END^

SET TERM ; ^
)SQL";

// The stays of a key range that have no entries yet (a desk may have saved some since the
// triggers were committed).
const char *const kFillRange = R"SQL(
INSERT INTO AD_UCLU (KIMLIK_ID, ALAN, UCLU, SIRA_ADI)
SELECT K.ID, U.ALAN, U.UCLU, K.ADI
FROM KIMLIK K CROSS JOIN AD_UCLULERI(K.ADI, K.SOYADI) U
WHERE K.ID BETWEEN ? AND ?
  AND NOT EXISTS (SELECT 1 FROM AD_UCLU X WHERE X.KIMLIK_ID = K.ID)
)SQL";

constexpr int kParts = 100;

void fill(fb::Transaction &tr, const SchemaUpgrade::Advance &advance)
{
    const QVector<QVariant> range = fb::queryRow(tr, QStringLiteral("SELECT MIN(ID), MAX(ID) FROM KIMLIK"));
    if (range.size() < 2 || range[0].isNull()) return;
    const qint64 low = range[0].toLongLong(), high = range[1].toLongLong();
    const qint64 span = (high - low) / kParts + 1;
    fb::Statement insert(tr, QString::fromUtf8(kFillRange));
    for (int part = 0; part < kParts; ++part) {
        const qint64 from = low + part * span;
        if (from > high) break;
        insert.setParam(0, from);
        insert.setParam(1, std::min(high, from + span - 1));
        insert.execute();
        if (advance) advance(part + 1, kParts);
    }
    if (advance) advance(kParts, kParts);
}

} // namespace

SchemaUpgrade::Step upgradeStep(int version)
{
    SchemaUpgrade::Step step;
    step.version = version;
    step.title = QStringLiteral("Konaklayan araması için ad ve soyadı dizini");
    step.lengthy = true;
    step.prepare = QString::fromUtf8(kPrepare);
    step.fill = fill;
    return step;
}

QStringList trigramsOf(const QString &raised)
{
    QStringList out;
    for (qsizetype i = 0; i + 3 <= raised.size(); ++i) {
        const QString t = raised.mid(i, 3);
        if (!out.contains(t)) out << t;
    }
    return out;
}

} // namespace NameTrigrams
