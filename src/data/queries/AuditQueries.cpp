/*
 * Builds the audit log as DDL text and the statements that read or toggle it. The fixed part makes
 * the sequence, table, indexes and exception, the writer procedure ISLEM_GECMISI_YAZ, and two
 * guard triggers. The three KIMLIK triggers are generated from kColumns: each emits one IF per
 * column that appends a tab-separated line to the local D, then passes D to the procedure. The
 * procedure sets a USER_TRANSACTION flag around its insert, and the insert guard rejects any row
 * written without that flag.
 */
#include "data/queries/AuditQueries.h"

namespace AuditQueries {

namespace {

// The kind decides how asText turns a value into text and how present() tests whether it holds a
// value.
enum class Kind { Text, Date, Time, Number, Blob };
struct Column {
    const char *name;
    Kind kind;
};

// The columns of KIMLIK whose values the log keeps (all but the key, which has its own column).
const Column kColumns[] = {
    {"ISLEMNO", Kind::Number},     {"ODANO", Kind::Text},
    {"ADI", Kind::Text},           {"SOYADI", Kind::Text},
    {"BABAADI", Kind::Text},       {"EVTELEFONU", Kind::Text},
    {"ISTELEFONU", Kind::Text},    {"CEPTELEFONU", Kind::Text},
    {"MESLEGI", Kind::Text},       {"OZELNOT", Kind::Blob},
    {"ILEV", Kind::Text},          {"ILCEEV", Kind::Text},
    {"EMAILADRESI", Kind::Text},   {"ANAADI", Kind::Text},
    {"DOGUMYERI", Kind::Text},     {"DOGUMTARIHI", Kind::Date},
    {"DINI", Kind::Text},          {"MAHALLEKOY", Kind::Text},
    {"CILTNO", Kind::Text},        {"AILENO", Kind::Text},
    {"SIRANO", Kind::Text},        {"VERILDIGIYER", Kind::Text},
    {"VERILISTARIHI", Kind::Date}, {"KAYDIALANKISI", Kind::Text},
    {"VELIDAHILI", Kind::Text},    {"REFERANSI", Kind::Text},
    {"ARABAPLAKASI", Kind::Text},  {"SOKAK", Kind::Text},
    {"EVNO", Kind::Text},          {"GELISTARIHI", Kind::Date},
    {"GELISSAATI", Kind::Time},    {"NUFKAYIL", Kind::Text},
    {"NUFKAYILCE", Kind::Text},    {"NUFKAYKOY", Kind::Text},
    {"SERINO", Kind::Text},        {"UYRUK", Kind::Text},
    {"KACINCISIRA", Kind::Number}, {"TCKIMLIKNO", Kind::Text},
    {"CINSIYET", Kind::Text},      {"MEDENIHALI", Kind::Text},
    {"AYRILISTARIHI", Kind::Date}, {"AYRILISSAATI", Kind::Time},
    {"IKAMETADRESI", Kind::Text},  {"KIMLIKBELGESITURU", Kind::Text},
    {"DURUMU", Kind::Number},      {"ODA_ID", Kind::Number},
    {"MISAFIR_TIPI", Kind::Text},  {"UCRET", Kind::Number},
    {"BILGI_KONTROL", Kind::Text},
};

// A value as one line's text: tabs and line breaks would split the line, so they become spaces.
QString asText(const QString &row, const Column &c)
{
    // The qualified column, for example "NEW.ADI".
    const QString v = row + QLatin1Char('.') + QLatin1String(c.name);
    const auto flat = [](const QString &e) {
        // Replaces characters 9, 10 and 13 with spaces, so the text cannot break the tab and
        // newline layout of D.
        return QStringLiteral("REPLACE(REPLACE(REPLACE(%1, ASCII_CHAR(9), ' '), ASCII_CHAR(10), ' '), "
                              "ASCII_CHAR(13), ' ')")
            .arg(e);
    };
    switch (c.kind) {
    case Kind::Text:
        return flat(v);
    case Kind::Date:
        // A Firebird DATE cast to text gives YYYY-MM-DD, which is exactly 10 characters.
        return QStringLiteral("CAST(%1 AS VARCHAR(10))").arg(v);
    case Kind::Time:
        // A TIME cast to 13 characters gives HH:MM:SS.ssss; keeping the first 8 leaves HH:MM:SS.
        return QStringLiteral("SUBSTRING(CAST(%1 AS VARCHAR(13)) FROM 1 FOR 8)").arg(v);
    case Kind::Number:
        return QStringLiteral("CAST(%1 AS VARCHAR(24))").arg(v);
    case Kind::Blob:
        // Only the first 1000 characters of the BLOB are kept. They are cast to VARCHAR so they
        // can be concatenated into D, then flattened like text.
        return flat(QStringLiteral("CAST(SUBSTRING(%1 FROM 1 FOR 1000) AS VARCHAR(1000))").arg(v));
    }
    // Reached only for a Kind value outside the enum.
    return v;
}

// One line of the change text: the column, its old and its new value, separated by tabs.
QString line(const Column &c, const QString &oldText, const QString &newText)
{
    // Builds a PSQL statement that appends, for example, 'ADI' TAB old TAB new LF to D. The column
    // name is inserted inside quotes as a literal, while the two values are SQL expressions.
    return QStringLiteral("D = D || '%1' || ASCII_CHAR(9) || %2 || ASCII_CHAR(9) || %3 || ASCII_CHAR(10);")
        .arg(QLatin1String(c.name), oldText, newText);
}

QString present(const QString &row, const Column &c)
{
    const QString v = row + QLatin1Char('.') + QLatin1String(c.name);
    // A NULL text column also fails `<> ''` (the comparison is unknown), so an insert or delete
    // logs only filled text columns. Other kinds are logged whenever they are not NULL. Both rules
    // keep NULL out of D's concatenation.
    return c.kind == Kind::Text ? QStringLiteral("%1 <> ''").arg(v) : QStringLiteral("%1 IS NOT NULL").arg(v);
}

QString insertBody()
{
    QString body;
    // For an insert the old side is always ''.
    for (const Column &c : kColumns)
        body += QStringLiteral("  IF (%1) THEN %2\n")
                    .arg(present(QStringLiteral("NEW"), c),
                         line(c, QStringLiteral("''"), asText(QStringLiteral("NEW"), c)));
    return body;
}

QString deleteBody()
{
    QString body;
    // For a delete the new side is always ''.
    for (const Column &c : kColumns)
        body += QStringLiteral("  IF (%1) THEN %2\n")
                    .arg(present(QStringLiteral("OLD"), c),
                         line(c, asText(QStringLiteral("OLD"), c), QStringLiteral("''")));
    return body;
}

QString updateBody()
{
    QString body;
    for (const Column &c : kColumns) {
        const QString name = QLatin1String(c.name);
        // IS DISTINCT FROM treats NULL against a value as a change and NULL against NULL as no
        // change. COALESCE is needed because a NULL operand of || would turn all of D into NULL
        // and lose every line.
        body += QStringLiteral("  IF (OLD.%1 IS DISTINCT FROM NEW.%1) THEN %2\n")
                    .arg(name, line(c, QStringLiteral("COALESCE(%1, '')").arg(asText(QStringLiteral("OLD"), c)),
                                    QStringLiteral("COALESCE(%1, '')").arg(asText(QStringLiteral("NEW"), c))));
    }
    return body;
}

// These must match the trigger names created in upgradeScript; setTriggersActive alters exactly
// these.
const char *const kTriggers[] = {"KIMLIK_GECMIS_AI", "KIMLIK_GECMIS_AU", "KIMLIK_GECMIS_AD"};

} // namespace

QString upgradeScript()
{
    // SET TERM ^ lets the PSQL bodies, which contain semicolons, run as single statements in a
    // script. The log row's KULLANICI comes from the session variable set by kSetSession, falling
    // back to CURRENT_USER. MASA falls back to the client host, then to the client process. Both
    // are cut to the column widths of 60 and 100. The BUD trigger rejects every update and delete
    // outright.
    QString s = QStringLiteral(R"(
CREATE SEQUENCE GEN_ISLEM_GECMISI_ID;

CREATE TABLE ISLEM_GECMISI (
    ID          BIGINT NOT NULL,
    ZAMAN       TIMESTAMP NOT NULL,
    ISLEM       VARCHAR(10) NOT NULL,
    KIMLIK_ID   INTEGER NOT NULL,
    ADI         VARCHAR(60),
    SOYADI      VARCHAR(60),
    ODANO       VARCHAR(20),
    KULLANICI   VARCHAR(60),
    MASA        VARCHAR(100),
    DEGISIKLIK  BLOB SUB_TYPE TEXT SEGMENT SIZE 80,
    CONSTRAINT PK_ISLEM_GECMISI PRIMARY KEY (ID)
);
CREATE DESCENDING INDEX IX_ISLEM_GECMISI_ZAMAN ON ISLEM_GECMISI (ZAMAN);
CREATE INDEX IX_ISLEM_GECMISI_KIMLIK ON ISLEM_GECMISI (KIMLIK_ID);
CREATE INDEX IX_ISLEM_GECMISI_KULLANICI ON ISLEM_GECMISI (KULLANICI, ZAMAN);
CREATE INDEX IX_ISLEM_GECMISI_ISLEM ON ISLEM_GECMISI (ISLEM, ZAMAN);

CREATE EXCEPTION E_ISLEM_GECMISI_DEGISMEZ 'İşlem geçmişi değiştirilemez ve silinemez.';

SET TERM ^ ;

CREATE PROCEDURE ISLEM_GECMISI_YAZ (ISLEM VARCHAR(10), KIMLIK_ID INTEGER, ADI VARCHAR(60), SOYADI VARCHAR(60),
    ODANO VARCHAR(20), DEGISIKLIK VARCHAR(32000))
AS
DECLARE R INTEGER;
BEGIN
  R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ISLEM_GECMISI_YAZILIYOR', '1');
  INSERT INTO ISLEM_GECMISI (ID, ZAMAN, ISLEM, KIMLIK_ID, ADI, SOYADI, ODANO, KULLANICI, MASA, DEGISIKLIK)
  VALUES (NEXT VALUE FOR GEN_ISLEM_GECMISI_ID, CURRENT_TIMESTAMP, :ISLEM, :KIMLIK_ID, :ADI, :SOYADI, :ODANO,
    SUBSTRING(COALESCE(CAST(RDB$GET_CONTEXT('USER_SESSION', 'KIMLIK_KULLANICI') AS VARCHAR(255) CHARACTER SET UTF8),
                       CURRENT_USER) FROM 1 FOR 60),
    SUBSTRING(COALESCE(CAST(RDB$GET_CONTEXT('USER_SESSION', 'KIMLIK_MASA') AS VARCHAR(255) CHARACTER SET UTF8),
                       RDB$GET_CONTEXT('SYSTEM', 'CLIENT_HOST'), RDB$GET_CONTEXT('SYSTEM', 'CLIENT_PROCESS'))
              FROM 1 FOR 100),
    :DEGISIKLIK);
  R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ISLEM_GECMISI_YAZILIYOR', NULL);
END^

-- Rows come only from the guest table's triggers; nothing changes or removes them.
CREATE TRIGGER ISLEM_GECMISI_BI FOR ISLEM_GECMISI ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'ISLEM_GECMISI_YAZILIYOR') IS NULL) THEN
    EXCEPTION E_ISLEM_GECMISI_DEGISMEZ;
END^

CREATE TRIGGER ISLEM_GECMISI_BUD FOR ISLEM_GECMISI ACTIVE BEFORE UPDATE OR DELETE POSITION 0
AS
BEGIN
  EXCEPTION E_ISLEM_GECMISI_DEGISMEZ;
END^
)");
    // The insert trigger always writes a KAYIT row, even when D is empty. The update trigger below
    // instead exits when no column changed.
    s += QStringLiteral("\nCREATE TRIGGER KIMLIK_GECMIS_AI FOR KIMLIK ACTIVE AFTER INSERT POSITION 90\nAS\n"
                        "DECLARE D VARCHAR(32000) = '';\nBEGIN\n%1"
                        "  EXECUTE PROCEDURE ISLEM_GECMISI_YAZ('KAYIT', NEW.ID, NEW.ADI, NEW.SOYADI, NEW.ODANO, D);\n"
                        "END^\n")
             .arg(insertBody());
    // A change of the stay state to departed is the check-out.
    s += QStringLiteral("\nCREATE TRIGGER KIMLIK_GECMIS_AU FOR KIMLIK ACTIVE AFTER UPDATE POSITION 90\nAS\n"
                        "DECLARE D VARCHAR(32000) = '';\nDECLARE ISLEM VARCHAR(10) = 'DUZELTME';\nBEGIN\n%1"
                        "  IF (D = '') THEN EXIT;\n"
                        "  IF (NEW.DURUMU = 1 AND OLD.DURUMU IS DISTINCT FROM 1) THEN ISLEM = 'CIKIS';\n"
                        "  EXECUTE PROCEDURE ISLEM_GECMISI_YAZ(ISLEM, NEW.ID, NEW.ADI, NEW.SOYADI, NEW.ODANO, D);\n"
                        "END^\n")
             .arg(updateBody());
    // The script ends by restoring the ; terminator.
    s += QStringLiteral("\nCREATE TRIGGER KIMLIK_GECMIS_AD FOR KIMLIK ACTIVE AFTER DELETE POSITION 90\nAS\n"
                        "DECLARE D VARCHAR(32000) = '';\nBEGIN\n%1"
                        "  EXECUTE PROCEDURE ISLEM_GECMISI_YAZ('SILME', OLD.ID, OLD.ADI, OLD.SOYADI, OLD.ODANO, D);\n"
                        "END^\n\nSET TERM ; ^\n")
             .arg(deleteBody());
    // The order matters: the table and procedure must exist before the triggers that use them.
    return s;
}

// Binds two positional values, the user name and the desk. They are cast to the same 60 and 100
// characters the procedure keeps. Selecting from rdb$database gives a single row, so one execution
// sets both variables.
const QString kSetSession = QStringLiteral(
    "select rdb$set_context('USER_SESSION', 'KIMLIK_KULLANICI', cast(? as varchar(60) character set utf8)), "
    "rdb$set_context('USER_SESSION', 'KIMLIK_MASA', cast(? as varchar(100) character set utf8)) from rdb$database");

ListQueries::Query entries(const Filter &f)
{
    // "where 1=1" lets every filter below simply append " and ...".
    ListQueries::Query q;
    q.sql = QStringLiteral("select ID, ZAMAN, ISLEM, KIMLIK_ID, ADI, SOYADI, ODANO, KULLANICI, MASA, DEGISIKLIK "
                           "from ISLEM_GECMISI where 1=1");
    if (f.from.isValid()) {
        q.sql += QStringLiteral(" and ZAMAN >= :ilk");
        // The start date counts from its midnight.
        q.params.append({QStringLiteral("ilk"), QDateTime(f.from, QTime(0, 0))});
    }
    if (f.to.isValid()) {
        q.sql += QStringLiteral(" and ZAMAN < :son");
        // The end date is inclusive: with to = the 10th, the bound is ZAMAN < the 11th at 00:00,
        // which takes the whole 10th.
        q.params.append({QStringLiteral("son"), QDateTime(f.to.addDays(1), QTime(0, 0))});
    }
    if (!f.user.isEmpty()) {
        q.sql += QStringLiteral(" and KULLANICI = :kullanici");
        q.params.append({QStringLiteral("kullanici"), f.user});
    }
    if (!f.operation.isEmpty()) {
        q.sql += QStringLiteral(" and ISLEM = :islem");
        q.params.append({QStringLiteral("islem"), f.operation});
    }
    const QString guest = f.guest.trimmed();
    bool number = false;
    // A trimmed text that parses as an integer, such as "12", matches KIMLIK_ID = 12 exactly.
    // Empty text fails the parse and also skips the name branch.
    const qlonglong id = guest.toLongLong(&number);
    if (number) {
        q.sql += QStringLiteral(" and KIMLIK_ID = :kimlik");
        q.params.append({QStringLiteral("kimlik"), id});
    } else if (!guest.isEmpty()) {
        // CONTAINING does a case-insensitive substring match over the given and family names
        // joined by a space, so a search can span both.
        q.sql += QStringLiteral(" and (ADI || ' ' || SOYADI) containing :misafir");
        q.params.append({QStringLiteral("misafir"), guest});
    }
    // The ordering is kept apart from the SQL text; ID desc orders entries that share a timestamp.
    q.order = QStringLiteral(" order by ZAMAN desc, ID desc");
    return q;
}

// One row per distinct non-null user, sorted by name.
const QString kUsers =
    QStringLiteral("select distinct KULLANICI from ISLEM_GECMISI where KULLANICI is not null order by 1");

QStringList setTriggersActive(bool active)
{
    QStringList out;
    // Returns one ALTER TRIGGER statement per log trigger, leaving the running of them to the
    // caller.
    for (const char *t : kTriggers)
        out << QStringLiteral("ALTER TRIGGER %1 %2").arg(QLatin1String(t), active ? u"ACTIVE" : u"INACTIVE");
    return out;
}

} // namespace AuditQueries
