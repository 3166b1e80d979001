-- Guest database of one company (the template Bos_Data/DATA.FDB).
--
-- Runs on a database created with DEFAULT CHARACTER SET WIN1254 COLLATION PXW_TURK, so every
-- text column below is WIN1254 and sorts and compares in Turkish order. The connection
-- character set is UTF8. Each statement ends with ';'; PSQL bodies are framed by SET TERM.
--
-- Column order of KIMLIK is binding: the datasets insert and update all 50 columns in this
-- order, and rows are copied KIMLIK -> TEMP by position.
--
-- Yes/no columns hold the texts 'True' and 'False'. DURUMU is 0 while the guest is in house
-- and 1 after check-out; as a SMALLINT it also matches the text forms '0' and '1'.

------------------------------------------------------------------------------------------------
-- Generators
------------------------------------------------------------------------------------------------

CREATE SEQUENCE GEN_KIMLIK_ID;
CREATE SEQUENCE GEN_TEMP_ID;
CREATE SEQUENCE GEN_ODA_ID;
CREATE SEQUENCE GEN_MISAFIR_TIPI_ID;
CREATE SEQUENCE GEN_IL_TANIM_ID;
CREATE SEQUENCE GEN_ILCE_TANIM_ID;
CREATE SEQUENCE GEN_TANIMLAR_ID;
CREATE SEQUENCE GEN_KARA_LISTE_ID;
CREATE SEQUENCE GEN_VIP_LISTE_ID;
CREATE SEQUENCE GEN_NOTLAR_ID;
-- Also feeds RESIM_DOSYA.ID.
CREATE SEQUENCE GEN_UYANDIRMA_ID;
CREATE SEQUENCE GEN_ONEMLI_TELEFONLAR_ID;

------------------------------------------------------------------------------------------------
-- Guests: one row per stay
------------------------------------------------------------------------------------------------

-- Identity columns are wider than the registration screen allows because both imports store
-- what they read unchanged (a spreadsheet heading row becomes a guest too, "ERKEK" may stand
-- in the sex column).
CREATE TABLE KIMLIK (
    ID                 INTEGER NOT NULL,
    ISLEMNO            INTEGER,
    ODANO              VARCHAR(20),
    ADI                VARCHAR(60),
    SOYADI             VARCHAR(60),
    BABAADI            VARCHAR(60),
    EVTELEFONU         VARCHAR(30),
    ISTELEFONU         VARCHAR(30),
    CEPTELEFONU        VARCHAR(30),
    MESLEGI            VARCHAR(60),
    OZELNOT            BLOB SUB_TYPE TEXT SEGMENT SIZE 80,
    ILEV               VARCHAR(60),
    ILCEEV             VARCHAR(60),
    EMAILADRESI        VARCHAR(100),
    ANAADI             VARCHAR(60),
    DOGUMYERI          VARCHAR(60),
    DOGUMTARIHI        DATE,
    DINI               VARCHAR(30),
    MAHALLEKOY         VARCHAR(100),
    CILTNO             VARCHAR(20),
    AILENO             VARCHAR(20),
    SIRANO             VARCHAR(20),
    VERILDIGIYER       VARCHAR(60),
    VERILISTARIHI      DATE,
    KAYDIALANKISI      VARCHAR(60),
    VELIDAHILI         VARCHAR(60),
    REFERANSI          VARCHAR(100),
    ARABAPLAKASI       VARCHAR(20),
    SOKAK              VARCHAR(100),
    EVNO               VARCHAR(20),
    GELISTARIHI        DATE,
    GELISSAATI         TIME,
    NUFKAYIL           VARCHAR(60),
    NUFKAYILCE         VARCHAR(60),
    NUFKAYKOY          VARCHAR(100),
    SERINO             VARCHAR(30),
    UYRUK              VARCHAR(30),
    KACINCISIRA        INTEGER,
    TCKIMLIKNO         VARCHAR(30),
    CINSIYET           VARCHAR(20),
    MEDENIHALI         VARCHAR(20),
    AYRILISTARIHI      DATE,
    AYRILISSAATI       TIME,
    IKAMETADRESI       VARCHAR(200),
    KIMLIKBELGESITURU  VARCHAR(20),
    DURUMU             SMALLINT DEFAULT 0,
    ODA_ID             INTEGER,
    MISAFIR_TIPI       VARCHAR(60),
    UCRET              NUMERIC(15, 2),
    BILGI_KONTROL      VARCHAR(5) DEFAULT 'False',
    CONSTRAINT PK_KIMLIK PRIMARY KEY (ID)
);

-- Room board and today's lists: every statement of the desk that reads in-house guests starts
-- from DURUMU = 0, so these composite keys keep them independent of the number of past stays.
--   durumu=0 / oda_id=:op_id and durumu=0 / SP_ODA_DURUM, SP_RAPOR
CREATE INDEX IX_KIMLIK_DURUMU_ODA ON KIMLIK (DURUMU, ODA_ID);
--   durumu=0 and GELISTARIHI=current_date / in-house list by arrival date / notification selection
CREATE INDEX IX_KIMLIK_DURUMU_GELIS ON KIMLIK (DURUMU, GELISTARIHI);
--   durumu=1 and AYRILISTARIHI=current_date / departure list by date / end-of-day list
CREATE INDEX IX_KIMLIK_DURUMU_AYRILIS ON KIMLIK (DURUMU, AYRILISTARIHI);
-- Date ranges without a stay state: monthly statistics, guest-list presets, notification
-- selection (ayrilistarihi=:p1).
CREATE INDEX IX_KIMLIK_GELISTARIHI ON KIMLIK (GELISTARIHI);
CREATE INDEX IX_KIMLIK_AYRILISTARIHI ON KIMLIK (AYRILISTARIHI);
-- Length of a stay in days: lets the monthly statistics find the few long stays that began
-- long before the month without reading every earlier arrival.
CREATE INDEX IX_KIMLIK_KONAKLAMA_SURESI ON KIMLIK COMPUTED BY (AYRILISTARIHI - GELISTARIHI);
-- Guest search: prefix searches on the upper-cased names and document numbers.
CREATE INDEX IX_KIMLIK_ADI_UPPER ON KIMLIK COMPUTED BY (UPPER(ADI));
CREATE INDEX IX_KIMLIK_SOYADI_UPPER ON KIMLIK COMPUTED BY (UPPER(SOYADI));
CREATE INDEX IX_KIMLIK_SERINO_UPPER ON KIMLIK COMPUTED BY (UPPER(SERINO));
CREATE INDEX IX_KIMLIK_TCKIMLIKNO ON KIMLIK (TCKIMLIKNO);
-- Search results are listed in first-name order.
CREATE INDEX IX_KIMLIK_ADI ON KIMLIK (ADI);

-- The notification file being prepared: the columns of KIMLIK in the same order. Each
-- attachment (desk) sees only its own rows, kept until it disconnects.
CREATE GLOBAL TEMPORARY TABLE TEMP (
    ID                 INTEGER NOT NULL,
    ISLEMNO            INTEGER,
    ODANO              VARCHAR(20),
    ADI                VARCHAR(60),
    SOYADI             VARCHAR(60),
    BABAADI            VARCHAR(60),
    EVTELEFONU         VARCHAR(30),
    ISTELEFONU         VARCHAR(30),
    CEPTELEFONU        VARCHAR(30),
    MESLEGI            VARCHAR(60),
    OZELNOT            BLOB SUB_TYPE TEXT SEGMENT SIZE 80,
    ILEV               VARCHAR(60),
    ILCEEV             VARCHAR(60),
    EMAILADRESI        VARCHAR(100),
    ANAADI             VARCHAR(60),
    DOGUMYERI          VARCHAR(60),
    DOGUMTARIHI        DATE,
    DINI               VARCHAR(30),
    MAHALLEKOY         VARCHAR(100),
    CILTNO             VARCHAR(20),
    AILENO             VARCHAR(20),
    SIRANO             VARCHAR(20),
    VERILDIGIYER       VARCHAR(60),
    VERILISTARIHI      DATE,
    KAYDIALANKISI      VARCHAR(60),
    VELIDAHILI         VARCHAR(60),
    REFERANSI          VARCHAR(100),
    ARABAPLAKASI       VARCHAR(20),
    SOKAK              VARCHAR(100),
    EVNO               VARCHAR(20),
    GELISTARIHI        DATE,
    GELISSAATI         TIME,
    NUFKAYIL           VARCHAR(60),
    NUFKAYILCE         VARCHAR(60),
    NUFKAYKOY          VARCHAR(100),
    SERINO             VARCHAR(30),
    UYRUK              VARCHAR(30),
    KACINCISIRA        INTEGER,
    TCKIMLIKNO         VARCHAR(30),
    CINSIYET           VARCHAR(20),
    MEDENIHALI         VARCHAR(20),
    AYRILISTARIHI      DATE,
    AYRILISSAATI       TIME,
    IKAMETADRESI       VARCHAR(200),
    KIMLIKBELGESITURU  VARCHAR(20),
    DURUMU             SMALLINT DEFAULT 0,
    ODA_ID             INTEGER,
    MISAFIR_TIPI       VARCHAR(60),
    UCRET              NUMERIC(15, 2),
    BILGI_KONTROL      VARCHAR(5) DEFAULT 'False',
    CONSTRAINT PK_TEMP PRIMARY KEY (ID)
) ON COMMIT PRESERVE ROWS;

------------------------------------------------------------------------------------------------
-- Rooms and reference lists
------------------------------------------------------------------------------------------------

CREATE TABLE ODA (
    ID              INTEGER NOT NULL,
    ODANO           VARCHAR(20),
    OZELLIK         VARCHAR(100),
    YATAK           INTEGER,
    ODA_DURUM       VARCHAR(20),
    DURUM_ACIKLAMA  VARCHAR(200),
    DOLU_BOS        VARCHAR(10),
    CONSTRAINT PK_ODA PRIMARY KEY (ID)
);
CREATE INDEX IX_ODA_ODANO ON ODA (ODANO);

CREATE TABLE MISAFIR_TIPI (
    ID            INTEGER NOT NULL,
    MISAFIR_TIPI  VARCHAR(60),
    CONSTRAINT PK_MISAFIR_TIPI PRIMARY KEY (ID)
);

CREATE TABLE ULKE (
    KODU  VARCHAR(30) NOT NULL,
    ULKE  VARCHAR(100),
    CONSTRAINT PK_ULKE PRIMARY KEY (KODU)
);

CREATE TABLE IL_TANIM (
    ID    INTEGER NOT NULL,
    KODU  INTEGER,
    IL    VARCHAR(60),
    CONSTRAINT PK_IL_TANIM PRIMARY KEY (ID)
);

-- IL_ID holds the province's IL_TANIM.KODU (its plate code), not its ID.
CREATE TABLE ILCE_TANIM (
    ID     INTEGER NOT NULL,
    IL_ID  INTEGER,
    ILCE   VARCHAR(60),
    CONSTRAINT PK_ILCE_TANIM PRIMARY KEY (ID)
);
CREATE INDEX IX_ILCE_TANIM_IL_ID ON ILCE_TANIM (IL_ID);

------------------------------------------------------------------------------------------------
-- Facility settings and desk tools
------------------------------------------------------------------------------------------------

CREATE TABLE TANIMLAR (
    ID             INTEGER NOT NULL,
    TESIS_ADI      VARCHAR(20),
    GONDERIM_SAAT  TIME,
    XML_DIZIN      VARCHAR(500),
    PROGRAM_DIZIN  VARCHAR(500),
    SAAT_AKTIF     VARCHAR(5),
    CONSTRAINT PK_TANIMLAR PRIMARY KEY (ID)
);

CREATE TABLE KARA_LISTE (
    ID        INTEGER NOT NULL,
    TCNO      VARCHAR(30),
    ADI       VARCHAR(60),
    SOYADI    VARCHAR(60),
    ACIKLAMA  VARCHAR(500),
    CONSTRAINT PK_KARA_LISTE PRIMARY KEY (ID)
);
CREATE INDEX IX_KARA_LISTE_TCNO ON KARA_LISTE (TCNO);
CREATE INDEX IX_KARA_LISTE_AD ON KARA_LISTE (ADI, SOYADI);

CREATE TABLE VIP_LISTE (
    ID        INTEGER NOT NULL,
    TCNO      VARCHAR(30),
    ADI       VARCHAR(60),
    SOYADI    VARCHAR(60),
    ACIKLAMA  VARCHAR(500),
    CONSTRAINT PK_VIP_LISTE PRIMARY KEY (ID)
);
CREATE INDEX IX_VIP_LISTE_TCNO ON VIP_LISTE (TCNO);
CREATE INDEX IX_VIP_LISTE_AD ON VIP_LISTE (ADI, SOYADI);

CREATE TABLE NOTLAR (
    ID      INTEGER NOT NULL,
    ODA_NO  VARCHAR(20),
    TARIH   DATE,
    SAAT    TIME,
    KIMDEN  VARCHAR(60),
    KIME    VARCHAR(60),
    NOTLAR  BLOB SUB_TYPE TEXT SEGMENT SIZE 80,
    OKUNDU  VARCHAR(5),
    CONSTRAINT PK_NOTLAR PRIMARY KEY (ID)
);
CREATE INDEX IX_NOTLAR_ODA_NO ON NOTLAR (ODA_NO);

CREATE TABLE UYANDIRMA (
    ID     INTEGER NOT NULL,
    ODANO  VARCHAR(20),
    SAAT   TIME,
    TARIH  DATE,
    CONSTRAINT PK_UYANDIRMA PRIMARY KEY (ID)
);
CREATE INDEX IX_UYANDIRMA_ODANO ON UYANDIRMA (ODANO);

-- ID drawn from GEN_UYANDIRMA_ID.
CREATE TABLE RESIM_DOSYA (
    ID        INTEGER NOT NULL,
    RESIM     BLOB SUB_TYPE BINARY,
    ACIKLAMA  VARCHAR(200),
    TARIH     DATE,
    SAAT      TIME,
    CONSTRAINT PK_RESIM_DOSYA PRIMARY KEY (ID)
);
CREATE INDEX IX_RESIM_DOSYA_TARIH ON RESIM_DOSYA (TARIH, SAAT);

CREATE TABLE ONEMLI_TELEFONLAR (
    ID          INTEGER NOT NULL,
    TELEFON_NO  VARCHAR(30),
    ACIKLAMA    VARCHAR(200),
    CONSTRAINT PK_ONEMLI_TELEFONLAR PRIMARY KEY (ID)
);

------------------------------------------------------------------------------------------------
-- Triggers
------------------------------------------------------------------------------------------------

SET TERM ^ ;

-- The screens draw keys themselves; these only fill a key left empty (tools, scripts).
CREATE TRIGGER KIMLIK_BI FOR KIMLIK ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_KIMLIK_ID;
    -- The datasets insert every column, so the column default alone would never apply; an
    -- empty box must still mean "check the mandatory fields".
    IF (NEW.BILGI_KONTROL IS NULL) THEN
        NEW.BILGI_KONTROL = 'False';
END^

-- ODANO follows the room in ODA_ID; a row without ODA_ID (imports) keeps its own ODANO, and
-- so does a row whose ODA_ID names no room any more.
CREATE TRIGGER KIMLIK_ODANO FOR KIMLIK ACTIVE BEFORE INSERT OR UPDATE POSITION 10
AS
    DECLARE VARIABLE ODANO TYPE OF COLUMN ODA.ODANO;
BEGIN
    IF (NEW.ODA_ID IS NOT NULL) THEN
    BEGIN
        FOR SELECT ODANO FROM ODA WHERE ID = NEW.ODA_ID INTO :ODANO DO
            NEW.ODANO = ODANO;
    END
END^

-- A renamed room takes its guests in house along; past stays keep the number they had.
CREATE TRIGGER ODA_AU FOR ODA ACTIVE AFTER UPDATE POSITION 0
AS
BEGIN
    IF (NEW.ODANO IS DISTINCT FROM OLD.ODANO) THEN
        UPDATE KIMLIK SET ODANO = NEW.ODANO WHERE DURUMU = 0 AND ODA_ID = NEW.ID;
END^

CREATE TRIGGER TEMP_BI FOR TEMP ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_TEMP_ID;
END^

CREATE TRIGGER ODA_BI FOR ODA ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_ODA_ID;
END^

CREATE TRIGGER MISAFIR_TIPI_BI FOR MISAFIR_TIPI ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_MISAFIR_TIPI_ID;
END^

CREATE TRIGGER IL_TANIM_BI FOR IL_TANIM ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_IL_TANIM_ID;
END^

CREATE TRIGGER ILCE_TANIM_BI FOR ILCE_TANIM ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_ILCE_TANIM_ID;
END^

CREATE TRIGGER TANIMLAR_BI FOR TANIMLAR ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_TANIMLAR_ID;
END^

CREATE TRIGGER KARA_LISTE_BI FOR KARA_LISTE ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_KARA_LISTE_ID;
END^

CREATE TRIGGER VIP_LISTE_BI FOR VIP_LISTE ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_VIP_LISTE_ID;
END^

CREATE TRIGGER NOTLAR_BI FOR NOTLAR ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_NOTLAR_ID;
END^

CREATE TRIGGER UYANDIRMA_BI FOR UYANDIRMA ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_UYANDIRMA_ID;
END^

CREATE TRIGGER RESIM_DOSYA_BI FOR RESIM_DOSYA ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_UYANDIRMA_ID;
END^

CREATE TRIGGER ONEMLI_TELEFONLAR_BI FOR ONEMLI_TELEFONLAR ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_ONEMLI_TELEFONLAR_ID;
END^

------------------------------------------------------------------------------------------------
-- Room board
------------------------------------------------------------------------------------------------

-- Rooms of ODA in ID order with their guests in house (DURUMU = 0 and ODA_ID = the room). The
-- guests are counted in one pass over the in-house entries of IX_KIMLIK_DURUMU_ODA, merged
-- with the rooms, so past stays are never read.
CREATE PROCEDURE SP_ODA_DOLULUK
RETURNS (
    OP_ID              INTEGER,
    OP_ODANO           VARCHAR(20),
    OP_OZELLIK         VARCHAR(100),
    OP_YATAK           INTEGER,
    OP_DOLU_YATAK      INTEGER,
    OP_ODA_DURUM       VARCHAR(20),
    OP_DURUM_ACIKLAMA  VARCHAR(200)
)
AS
    DECLARE VARIABLE KISI_ODA INTEGER;
    DECLARE VARIABLE KISI_SAYISI INTEGER;
    DECLARE KISILER CURSOR FOR (
        SELECT ODA_ID, COUNT(*) AS SAYI
        FROM KIMLIK
        WHERE DURUMU = 0 AND ODA_ID IS NOT NULL
        GROUP BY ODA_ID
        ORDER BY ODA_ID);
BEGIN
    OPEN KISILER;
    FETCH KISILER INTO :KISI_ODA, :KISI_SAYISI;
    IF (ROW_COUNT = 0) THEN
        KISI_ODA = NULL;
    FOR SELECT ID, ODANO, OZELLIK, COALESCE(YATAK, 0), ODA_DURUM, DURUM_ACIKLAMA
        FROM ODA
        ORDER BY ID
        INTO :OP_ID, :OP_ODANO, :OP_OZELLIK, :OP_YATAK, :OP_ODA_DURUM, :OP_DURUM_ACIKLAMA
    DO
    BEGIN
        -- Guests of rooms that no longer exist are passed over.
        WHILE (KISI_ODA < OP_ID) DO
        BEGIN
            FETCH KISILER INTO :KISI_ODA, :KISI_SAYISI;
            IF (ROW_COUNT = 0) THEN
                KISI_ODA = NULL;
        END
        OP_DOLU_YATAK = IIF(KISI_ODA = OP_ID, KISI_SAYISI, 0);
        SUSPEND;
    END
    CLOSE KISILER;
END^

-- One row per room of ODA, in ID order (callers add "order by op_odano").
--   OP_DOLU_YATAK   guests in house in the room (see SP_ODA_DOLULUK).
--   OP_BOS_YATAK    beds less guests, never below 0 (a room may hold more guests than beds).
--   OP_YATAK_DURUM  'KAPALI' nobody in the room, 'DOLU' every bed taken, 'BOS' otherwise.
--   OP_DOLU_BOS     'DOLU' when someone is in the room, else 'BOS'.
--   OP_NOT          '1' when the room has a note not yet marked read (OKUNDU other than
--                   'True', empty included), matched by NOTLAR.ODA_NO = the room number;
--                   ticking "Okundu" takes the mark away. Else '0'.
--   OP_UYANDIRMA    '1' when the room has any wake-up call in UYANDIRMA, past ones included:
--                   a call stays marked until the desk deletes it. Else '0'.
CREATE PROCEDURE SP_ODA_DURUM
RETURNS (
    OP_ID              INTEGER,
    OP_ODANO           VARCHAR(20),
    OP_OZELLIK         VARCHAR(100),
    OP_YATAK           INTEGER,
    OP_DOLU_YATAK      INTEGER,
    OP_BOS_YATAK       INTEGER,
    OP_YATAK_DURUM     VARCHAR(6),
    OP_NOT             VARCHAR(1),
    OP_UYANDIRMA       VARCHAR(1),
    OP_DOLU_BOS        VARCHAR(4),
    OP_ODA_DURUM       VARCHAR(20),
    OP_DURUM_ACIKLAMA  VARCHAR(200)
)
AS
BEGIN
    FOR SELECT OP_ID, OP_ODANO, OP_OZELLIK, OP_YATAK, OP_DOLU_YATAK, OP_ODA_DURUM, OP_DURUM_ACIKLAMA
        FROM SP_ODA_DOLULUK
        INTO :OP_ID, :OP_ODANO, :OP_OZELLIK, :OP_YATAK, :OP_DOLU_YATAK, :OP_ODA_DURUM,
             :OP_DURUM_ACIKLAMA
    DO
    BEGIN
        OP_BOS_YATAK = MAXVALUE(OP_YATAK - OP_DOLU_YATAK, 0);
        IF (OP_DOLU_YATAK = 0) THEN
            OP_YATAK_DURUM = 'KAPALI';
        ELSE IF (OP_BOS_YATAK = 0) THEN
            OP_YATAK_DURUM = 'DOLU';
        ELSE
            OP_YATAK_DURUM = 'BOS';
        OP_DOLU_BOS = IIF(OP_DOLU_YATAK > 0, 'DOLU', 'BOS');
        OP_NOT = IIF(EXISTS(SELECT 1 FROM NOTLAR
                            WHERE ODA_NO = :OP_ODANO AND OKUNDU IS DISTINCT FROM 'True'), '1', '0');
        OP_UYANDIRMA = IIF(EXISTS(SELECT 1 FROM UYANDIRMA WHERE ODANO = :OP_ODANO), '1', '0');
        SUSPEND;
    END
END^

-- House totals of the room board, one row, from the same room figures as the cards:
--   OP_ODA rooms, OP_YATAK beds, OP_DOLU_YATAK guests in the rooms, OP_BOS_YATAK the sum of
--   the rooms' free beds (as OP_BOS_YATAK of SP_ODA_DURUM), OP_DOLU_ODA rooms with a guest in
--   house, OP_BOS_ODA rooms without, OP_KISI every guest in house (DURUMU = 0), with or
--   without a room, OP_KIRLI, OP_ARIZALI, OP_PERSONEL, OP_BLOKE rooms in that ODA_DURUM.
CREATE PROCEDURE SP_RAPOR
RETURNS (
    OP_ODA         INTEGER,
    OP_YATAK       INTEGER,
    OP_DOLU_YATAK  INTEGER,
    OP_BOS_YATAK   INTEGER,
    OP_KISI        INTEGER,
    OP_BOS_ODA     INTEGER,
    OP_DOLU_ODA    INTEGER,
    OP_KIRLI       INTEGER,
    OP_ARIZALI     INTEGER,
    OP_PERSONEL    INTEGER,
    OP_BLOKE       INTEGER
)
AS
BEGIN
    SELECT COUNT(*),
           COALESCE(SUM(OP_YATAK), 0),
           COALESCE(SUM(OP_DOLU_YATAK), 0),
           COALESCE(SUM(MAXVALUE(OP_YATAK - OP_DOLU_YATAK, 0)), 0),
           COUNT(IIF(OP_DOLU_YATAK = 0, 1, NULL)),
           COUNT(IIF(OP_DOLU_YATAK > 0, 1, NULL)),
           COUNT(IIF(OP_ODA_DURUM = 'KIRLI', 1, NULL)),
           COUNT(IIF(OP_ODA_DURUM = 'ARIZALI', 1, NULL)),
           COUNT(IIF(OP_ODA_DURUM = 'PERSONEL', 1, NULL)),
           COUNT(IIF(OP_ODA_DURUM = 'BLOKE', 1, NULL))
    FROM SP_ODA_DOLULUK
    INTO :OP_ODA, :OP_YATAK, :OP_DOLU_YATAK, :OP_BOS_YATAK, :OP_BOS_ODA, :OP_DOLU_ODA,
         :OP_KIRLI, :OP_ARIZALI, :OP_PERSONEL, :OP_BLOKE;
    SELECT COUNT(*) FROM KIMLIK WHERE DURUMU = 0 INTO :OP_KISI;
    SUSPEND;
END^

------------------------------------------------------------------------------------------------
-- Monthly statistics
------------------------------------------------------------------------------------------------
--
-- What a day column counts (the same in SP_RAPOR2 to SP_RAPOR7): the guests who spend the
-- night that begins on that day in the house. A stay covers the days
--     GELISTARIHI <= day < end
-- where end is
--     for a departed guest (DURUMU other than 0): AYRILISTARIHI;
--     for a guest in house (DURUMU = 0): the later of the planned AYRILISTARIHI and tomorrow,
--         so an overdue guest is counted up to today and a planned stay up to its last night;
-- and a stay that begins and ends on the same day (or has no departure date) covers its
-- arrival day alone, so that it is counted once. Stays without GELISTARIHI are not counted.
-- TOPLAM is the sum of the row's day columns (guest-nights of the month). The day columns
-- of days the month does not have (GUN29..GUN31 in February and so on) are NULL; the days it
-- has are whole numbers, 0 when nobody stayed.

-- Stays that touch the month AY/YIL, one row each, with the first and last day of the month
-- they cover (ILK_GUN..SON_GUN, day numbers 1..31) and the value they are grouped by:
--   GRUP 2: nothing (NULL); GRUP 3: MISAFIR_TIPI; GRUP 4: ODANO; GRUP 5: UYRUK;
--   GRUP 6: the city (see SP_RAPOR6); GRUP 7: CINSIYET.
-- For GRUP 2 and 4 it also gives one empty row (ILK_GUN 0, SON_GUN -1, counted on no day)
-- for the single row and for every room, so that those appear even without guests.
--
-- The stays are found through bounded index ranges, whatever the size of the archive:
--   guests in house: the in-house entries of a DURUMU-led index (DURUMU = 0);
--   departed stays of at most UZUN days: IX_KIMLIK_GELISTARIHI over the arrivals from
--       UZUN days before the month to its end;
--   departed stays longer than that: IX_KIMLIK_KONAKLAMA_SURESI, rare.
-- The "+ 0" keeps the optimizer from joining other index ranges that would cover most of
-- the archive.
CREATE PROCEDURE SP_AYLIK_KONAKLAMA (AY INTEGER, YIL INTEGER, GRUP INTEGER)
RETURNS (
    GRUP_DEGERI  VARCHAR(100),
    ILK_GUN      INTEGER,
    SON_GUN      INTEGER
)
AS
    DECLARE VARIABLE UZUN INTEGER = 31;
    DECLARE VARIABLE AY_BASI DATE;
    DECLARE VARIABLE AY_SONU DATE;
    DECLARE VARIABLE GELIS DATE;
    DECLARE VARIABLE AYRILIS DATE;
    DECLARE VARIABLE DURUMU SMALLINT;
    DECLARE VARIABLE SON DATE;
    DECLARE VARIABLE ODANO TYPE OF COLUMN KIMLIK.ODANO;
    DECLARE VARIABLE MISAFIR_TIPI TYPE OF COLUMN KIMLIK.MISAFIR_TIPI;
    DECLARE VARIABLE UYRUK TYPE OF COLUMN KIMLIK.UYRUK;
    DECLARE VARIABLE NUFKAYIL TYPE OF COLUMN KIMLIK.NUFKAYIL;
    DECLARE VARIABLE CINSIYET TYPE OF COLUMN KIMLIK.CINSIYET;
    DECLARE VARIABLE ULKE_ADI TYPE OF COLUMN ULKE.ULKE;
BEGIN
    IF (AY IS NULL OR YIL IS NULL OR AY < 1 OR AY > 12 OR YIL < 1 OR YIL > 9999) THEN
        EXIT;
    AY_BASI = CAST(YIL || '-' || AY || '-1' AS DATE);
    AY_SONU = DATEADD(1 MONTH TO AY_BASI) - 1;

    IF (GRUP = 2) THEN
    BEGIN
        GRUP_DEGERI = NULL;
        ILK_GUN = 0;
        SON_GUN = -1;
        SUSPEND;
    END
    ELSE IF (GRUP = 4) THEN
    BEGIN
        ILK_GUN = 0;
        SON_GUN = -1;
        FOR SELECT DISTINCT ODANO FROM ODA INTO :GRUP_DEGERI DO
            SUSPEND;
    END

    FOR SELECT K.GELISTARIHI, K.AYRILISTARIHI, K.DURUMU, K.ODANO, K.MISAFIR_TIPI, K.UYRUK,
               K.NUFKAYIL, K.CINSIYET
        FROM KIMLIK K
        WHERE K.DURUMU = 0 AND K.GELISTARIHI + 0 <= :AY_SONU
        UNION ALL
        SELECT K.GELISTARIHI, K.AYRILISTARIHI, K.DURUMU, K.ODANO, K.MISAFIR_TIPI, K.UYRUK,
               K.NUFKAYIL, K.CINSIYET
        FROM KIMLIK K
        WHERE K.GELISTARIHI BETWEEN :AY_BASI - :UZUN AND :AY_SONU
          AND K.DURUMU IS DISTINCT FROM 0
          AND COALESCE(K.AYRILISTARIHI, K.GELISTARIHI) - K.GELISTARIHI <= :UZUN
        UNION ALL
        SELECT K.GELISTARIHI, K.AYRILISTARIHI, K.DURUMU, K.ODANO, K.MISAFIR_TIPI, K.UYRUK,
               K.NUFKAYIL, K.CINSIYET
        FROM KIMLIK K
        WHERE K.AYRILISTARIHI - K.GELISTARIHI > :UZUN
          AND K.DURUMU IS DISTINCT FROM 0
          AND K.GELISTARIHI + 0 <= :AY_SONU
          AND K.AYRILISTARIHI + 0 > :AY_BASI
        INTO :GELIS, :AYRILIS, :DURUMU, :ODANO, :MISAFIR_TIPI, :UYRUK, :NUFKAYIL, :CINSIYET
    DO
    BEGIN
        -- SON is the last day covered.
        SON = MAXVALUE(COALESCE(AYRILIS, GELIS) - 1, GELIS);
        IF (DURUMU IS NOT DISTINCT FROM 0) THEN
            SON = MAXVALUE(SON, CURRENT_DATE);
        IF (SON >= AY_BASI) THEN
        BEGIN
            ILK_GUN = EXTRACT(DAY FROM MAXVALUE(GELIS, AY_BASI));
            SON_GUN = EXTRACT(DAY FROM MINVALUE(SON, AY_SONU));
            IF (GRUP = 3) THEN
                GRUP_DEGERI = MISAFIR_TIPI;
            ELSE IF (GRUP = 4) THEN
                GRUP_DEGERI = ODANO;
            ELSE IF (GRUP = 5) THEN
                GRUP_DEGERI = UYRUK;
            ELSE IF (GRUP = 6) THEN
            BEGIN
                -- Turkish citizens (and guests without a nationality) by their province of
                -- registration, foreigners by the name of their country (its code when the
                -- country list lacks it). Letter case and surrounding blanks do not split a city.
                IF (UYRUK IS NULL OR TRIM(UYRUK) = '' OR UYRUK = 'TC') THEN
                    GRUP_DEGERI = NULLIF(UPPER(TRIM(NUFKAYIL)), '');
                ELSE
                BEGIN
                    ULKE_ADI = NULL;
                    SELECT ULKE FROM ULKE WHERE KODU = :UYRUK INTO :ULKE_ADI;
                    GRUP_DEGERI = COALESCE(NULLIF(UPPER(TRIM(ULKE_ADI)), ''), UYRUK);
                END
            END
            ELSE IF (GRUP = 7) THEN
                GRUP_DEGERI = CINSIYET;
            ELSE
                GRUP_DEGERI = NULL;
            SUSPEND;
        END
    END
END^

-- One row per value of the group (see SP_AYLIK_KONAKLAMA), ordered by it, with the count of
-- each day and the total.
CREATE PROCEDURE SP_AYLIK_TABLO (AY INTEGER, YIL INTEGER, GRUP INTEGER)
RETURNS (
    GRUP_DEGERI VARCHAR(100),
    GUN1 INTEGER, GUN2 INTEGER, GUN3 INTEGER, GUN4 INTEGER, GUN5 INTEGER, GUN6 INTEGER,
    GUN7 INTEGER, GUN8 INTEGER, GUN9 INTEGER, GUN10 INTEGER, GUN11 INTEGER, GUN12 INTEGER,
    GUN13 INTEGER, GUN14 INTEGER, GUN15 INTEGER, GUN16 INTEGER, GUN17 INTEGER, GUN18 INTEGER,
    GUN19 INTEGER, GUN20 INTEGER, GUN21 INTEGER, GUN22 INTEGER, GUN23 INTEGER, GUN24 INTEGER,
    GUN25 INTEGER, GUN26 INTEGER, GUN27 INTEGER, GUN28 INTEGER, GUN29 INTEGER, GUN30 INTEGER,
    GUN31 INTEGER,
    TOPLAM INTEGER
)
AS
    DECLARE VARIABLE GUN_SAYISI INTEGER;
BEGIN
    IF (AY IS NULL OR YIL IS NULL OR AY < 1 OR AY > 12 OR YIL < 1 OR YIL > 9999) THEN
        EXIT;
    GUN_SAYISI = EXTRACT(DAY FROM DATEADD(1 MONTH TO CAST(YIL || '-' || AY || '-1' AS DATE)) - 1);

    FOR SELECT GRUP_DEGERI,
               SUM(IIF(1 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(2 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(3 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(4 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(5 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(6 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(7 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(8 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(9 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(10 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(11 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(12 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(13 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(14 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(15 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(16 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(17 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(18 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(19 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(20 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(21 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(22 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(23 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(24 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(25 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(26 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(27 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(28 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(29 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(30 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(IIF(31 BETWEEN ILK_GUN AND SON_GUN, 1, 0)),
               SUM(MAXVALUE(SON_GUN - ILK_GUN + 1, 0))
        FROM SP_AYLIK_KONAKLAMA(:AY, :YIL, :GRUP)
        GROUP BY GRUP_DEGERI
        ORDER BY GRUP_DEGERI
        INTO :GRUP_DEGERI,
             :GUN1, :GUN2, :GUN3, :GUN4, :GUN5, :GUN6, :GUN7, :GUN8, :GUN9, :GUN10,
             :GUN11, :GUN12, :GUN13, :GUN14, :GUN15, :GUN16, :GUN17, :GUN18, :GUN19, :GUN20,
             :GUN21, :GUN22, :GUN23, :GUN24, :GUN25, :GUN26, :GUN27, :GUN28, :GUN29, :GUN30,
             :GUN31, :TOPLAM
    DO
    BEGIN
        IF (GUN_SAYISI < 29) THEN GUN29 = NULL;
        IF (GUN_SAYISI < 30) THEN GUN30 = NULL;
        IF (GUN_SAYISI < 31) THEN GUN31 = NULL;
        SUSPEND;
    END
END^

-- Aylık Konaklayan Listesi: a single row, every guest of the house.
-- Day columns as described above SP_AYLIK_KONAKLAMA.
CREATE PROCEDURE SP_RAPOR2 (AY INTEGER, YIL INTEGER)
RETURNS (
    GUN1 INTEGER, GUN2 INTEGER, GUN3 INTEGER, GUN4 INTEGER, GUN5 INTEGER, GUN6 INTEGER,
    GUN7 INTEGER, GUN8 INTEGER, GUN9 INTEGER, GUN10 INTEGER, GUN11 INTEGER, GUN12 INTEGER,
    GUN13 INTEGER, GUN14 INTEGER, GUN15 INTEGER, GUN16 INTEGER, GUN17 INTEGER, GUN18 INTEGER,
    GUN19 INTEGER, GUN20 INTEGER, GUN21 INTEGER, GUN22 INTEGER, GUN23 INTEGER, GUN24 INTEGER,
    GUN25 INTEGER, GUN26 INTEGER, GUN27 INTEGER, GUN28 INTEGER, GUN29 INTEGER, GUN30 INTEGER,
    GUN31 INTEGER,
    TOPLAM INTEGER
)
AS
    DECLARE VARIABLE GRUP_DEGERI VARCHAR(100);
BEGIN
    FOR SELECT * FROM SP_AYLIK_TABLO(:AY, :YIL, 2)
        INTO :GRUP_DEGERI, :GUN1, :GUN2, :GUN3, :GUN4, :GUN5, :GUN6, :GUN7, :GUN8, :GUN9, :GUN10,
             :GUN11, :GUN12, :GUN13, :GUN14, :GUN15, :GUN16, :GUN17, :GUN18, :GUN19, :GUN20,
             :GUN21, :GUN22, :GUN23, :GUN24, :GUN25, :GUN26, :GUN27, :GUN28, :GUN29, :GUN30,
             :GUN31, :TOPLAM
    DO
        SUSPEND;
END^

-- Konaklayan Tipi Bazında Aylık Liste: one row per guest type (KIMLIK.MISAFIR_TIPI).
-- Day columns as described above SP_AYLIK_KONAKLAMA.
CREATE PROCEDURE SP_RAPOR3 (AY INTEGER, YIL INTEGER)
RETURNS (
    OP_MISAFIR_TIPI VARCHAR(60),
    GUN1 INTEGER, GUN2 INTEGER, GUN3 INTEGER, GUN4 INTEGER, GUN5 INTEGER, GUN6 INTEGER,
    GUN7 INTEGER, GUN8 INTEGER, GUN9 INTEGER, GUN10 INTEGER, GUN11 INTEGER, GUN12 INTEGER,
    GUN13 INTEGER, GUN14 INTEGER, GUN15 INTEGER, GUN16 INTEGER, GUN17 INTEGER, GUN18 INTEGER,
    GUN19 INTEGER, GUN20 INTEGER, GUN21 INTEGER, GUN22 INTEGER, GUN23 INTEGER, GUN24 INTEGER,
    GUN25 INTEGER, GUN26 INTEGER, GUN27 INTEGER, GUN28 INTEGER, GUN29 INTEGER, GUN30 INTEGER,
    GUN31 INTEGER,
    TOPLAM INTEGER
)
AS
BEGIN
    FOR SELECT * FROM SP_AYLIK_TABLO(:AY, :YIL, 3)
        INTO :OP_MISAFIR_TIPI, :GUN1, :GUN2, :GUN3, :GUN4, :GUN5, :GUN6, :GUN7, :GUN8, :GUN9,
             :GUN10, :GUN11, :GUN12, :GUN13, :GUN14, :GUN15, :GUN16, :GUN17, :GUN18, :GUN19,
             :GUN20, :GUN21, :GUN22, :GUN23, :GUN24, :GUN25, :GUN26, :GUN27, :GUN28, :GUN29,
             :GUN30, :GUN31, :TOPLAM
    DO
        SUSPEND;
END^

-- Aylık Oda Durum Listesi: one row per room number: every room of ODA, even an empty one,
-- and any other room number found on a stay of the month (KIMLIK.ODANO).
-- Day columns as described above SP_AYLIK_KONAKLAMA.
CREATE PROCEDURE SP_RAPOR4 (AY INTEGER, YIL INTEGER)
RETURNS (
    ODANO VARCHAR(20),
    GUN1 INTEGER, GUN2 INTEGER, GUN3 INTEGER, GUN4 INTEGER, GUN5 INTEGER, GUN6 INTEGER,
    GUN7 INTEGER, GUN8 INTEGER, GUN9 INTEGER, GUN10 INTEGER, GUN11 INTEGER, GUN12 INTEGER,
    GUN13 INTEGER, GUN14 INTEGER, GUN15 INTEGER, GUN16 INTEGER, GUN17 INTEGER, GUN18 INTEGER,
    GUN19 INTEGER, GUN20 INTEGER, GUN21 INTEGER, GUN22 INTEGER, GUN23 INTEGER, GUN24 INTEGER,
    GUN25 INTEGER, GUN26 INTEGER, GUN27 INTEGER, GUN28 INTEGER, GUN29 INTEGER, GUN30 INTEGER,
    GUN31 INTEGER,
    TOPLAM INTEGER
)
AS
BEGIN
    FOR SELECT * FROM SP_AYLIK_TABLO(:AY, :YIL, 4)
        INTO :ODANO, :GUN1, :GUN2, :GUN3, :GUN4, :GUN5, :GUN6, :GUN7, :GUN8, :GUN9, :GUN10, :GUN11,
             :GUN12, :GUN13, :GUN14, :GUN15, :GUN16, :GUN17, :GUN18, :GUN19, :GUN20, :GUN21,
             :GUN22, :GUN23, :GUN24, :GUN25, :GUN26, :GUN27, :GUN28, :GUN29, :GUN30, :GUN31,
             :TOPLAM
    DO
        SUSPEND;
END^

-- Ülke Bazında Konaklayan Listesi: one row per nationality code (KIMLIK.UYRUK).
-- Day columns as described above SP_AYLIK_KONAKLAMA.
CREATE PROCEDURE SP_RAPOR5 (AY INTEGER, YIL INTEGER)
RETURNS (
    ULKE VARCHAR(30),
    GUN1 INTEGER, GUN2 INTEGER, GUN3 INTEGER, GUN4 INTEGER, GUN5 INTEGER, GUN6 INTEGER,
    GUN7 INTEGER, GUN8 INTEGER, GUN9 INTEGER, GUN10 INTEGER, GUN11 INTEGER, GUN12 INTEGER,
    GUN13 INTEGER, GUN14 INTEGER, GUN15 INTEGER, GUN16 INTEGER, GUN17 INTEGER, GUN18 INTEGER,
    GUN19 INTEGER, GUN20 INTEGER, GUN21 INTEGER, GUN22 INTEGER, GUN23 INTEGER, GUN24 INTEGER,
    GUN25 INTEGER, GUN26 INTEGER, GUN27 INTEGER, GUN28 INTEGER, GUN29 INTEGER, GUN30 INTEGER,
    GUN31 INTEGER,
    TOPLAM INTEGER
)
AS
BEGIN
    FOR SELECT * FROM SP_AYLIK_TABLO(:AY, :YIL, 5)
        INTO :ULKE, :GUN1, :GUN2, :GUN3, :GUN4, :GUN5, :GUN6, :GUN7, :GUN8, :GUN9, :GUN10, :GUN11,
             :GUN12, :GUN13, :GUN14, :GUN15, :GUN16, :GUN17, :GUN18, :GUN19, :GUN20, :GUN21,
             :GUN22, :GUN23, :GUN24, :GUN25, :GUN26, :GUN27, :GUN28, :GUN29, :GUN30, :GUN31,
             :TOPLAM
    DO
        SUSPEND;
END^

-- Şehir Bazında Konaklayan Listesi: one row per city. The city of a Turkish citizen (UYRUK
-- 'TC', or no nationality given) is the upper-cased NUFKAYIL, the province of registration;
-- that of a foreigner is the upper-cased name of the country in ULKE, or the code itself
-- when the country list lacks it. Guests without one are grouped under NULL.
-- Day columns as described above SP_AYLIK_KONAKLAMA.
CREATE PROCEDURE SP_RAPOR6 (AY INTEGER, YIL INTEGER)
RETURNS (
    SEHIR VARCHAR(100),
    GUN1 INTEGER, GUN2 INTEGER, GUN3 INTEGER, GUN4 INTEGER, GUN5 INTEGER, GUN6 INTEGER,
    GUN7 INTEGER, GUN8 INTEGER, GUN9 INTEGER, GUN10 INTEGER, GUN11 INTEGER, GUN12 INTEGER,
    GUN13 INTEGER, GUN14 INTEGER, GUN15 INTEGER, GUN16 INTEGER, GUN17 INTEGER, GUN18 INTEGER,
    GUN19 INTEGER, GUN20 INTEGER, GUN21 INTEGER, GUN22 INTEGER, GUN23 INTEGER, GUN24 INTEGER,
    GUN25 INTEGER, GUN26 INTEGER, GUN27 INTEGER, GUN28 INTEGER, GUN29 INTEGER, GUN30 INTEGER,
    GUN31 INTEGER,
    TOPLAM INTEGER
)
AS
BEGIN
    FOR SELECT * FROM SP_AYLIK_TABLO(:AY, :YIL, 6)
        INTO :SEHIR, :GUN1, :GUN2, :GUN3, :GUN4, :GUN5, :GUN6, :GUN7, :GUN8, :GUN9, :GUN10, :GUN11,
             :GUN12, :GUN13, :GUN14, :GUN15, :GUN16, :GUN17, :GUN18, :GUN19, :GUN20, :GUN21,
             :GUN22, :GUN23, :GUN24, :GUN25, :GUN26, :GUN27, :GUN28, :GUN29, :GUN30, :GUN31,
             :TOPLAM
    DO
        SUSPEND;
END^

-- Cinsiyet Bazında Konaklayan Listesi: one row per sex code (KIMLIK.CINSIYET).
-- Day columns as described above SP_AYLIK_KONAKLAMA.
CREATE PROCEDURE SP_RAPOR7 (AY INTEGER, YIL INTEGER)
RETURNS (
    OP_CINSIYET VARCHAR(20),
    GUN1 INTEGER, GUN2 INTEGER, GUN3 INTEGER, GUN4 INTEGER, GUN5 INTEGER, GUN6 INTEGER,
    GUN7 INTEGER, GUN8 INTEGER, GUN9 INTEGER, GUN10 INTEGER, GUN11 INTEGER, GUN12 INTEGER,
    GUN13 INTEGER, GUN14 INTEGER, GUN15 INTEGER, GUN16 INTEGER, GUN17 INTEGER, GUN18 INTEGER,
    GUN19 INTEGER, GUN20 INTEGER, GUN21 INTEGER, GUN22 INTEGER, GUN23 INTEGER, GUN24 INTEGER,
    GUN25 INTEGER, GUN26 INTEGER, GUN27 INTEGER, GUN28 INTEGER, GUN29 INTEGER, GUN30 INTEGER,
    GUN31 INTEGER,
    TOPLAM INTEGER
)
AS
BEGIN
    FOR SELECT * FROM SP_AYLIK_TABLO(:AY, :YIL, 7)
        INTO :OP_CINSIYET, :GUN1, :GUN2, :GUN3, :GUN4, :GUN5, :GUN6, :GUN7, :GUN8, :GUN9, :GUN10,
             :GUN11, :GUN12, :GUN13, :GUN14, :GUN15, :GUN16, :GUN17, :GUN18, :GUN19, :GUN20,
             :GUN21, :GUN22, :GUN23, :GUN24, :GUN25, :GUN26, :GUN27, :GUN28, :GUN29, :GUN30,
             :GUN31, :TOPLAM
    DO
        SUSPEND;
END^

SET TERM ; ^

------------------------------------------------------------------------------------------------
-- Index statistics
------------------------------------------------------------------------------------------------
--
-- Index statistics are computed when an index is made and otherwise only on request, so an
-- index made on the empty template keeps "no statistics" while a company's archive grows to
-- a million stays. Without statistics the optimizer prefers a date index to the composite
-- (DURUMU, date) one and reads the whole archive for "AYRILISTARIHI<=current_date AND
-- durumu='0'" or "(GELISTARIHI <=:p1 and durumu='0') or (ayrilistarihi=:p1)". The template
-- therefore takes its statistics from a few sample stays that are removed again: two stay
-- states, distinct dates and names, which is the shape of a real archive's statistics too (as
-- after a backup and restore), and gives the same plans.

SET TERM ^ ;

-- Statistics are computed when the transaction that asks for them commits, so the sample rows,
-- the statistics and the removal each run in a transaction of their own.
EXECUTE BLOCK
AS
    DECLARE VARIABLE I INTEGER = 1;
    DECLARE VARIABLE INDEKS VARCHAR(63);
BEGIN
    IN AUTONOMOUS TRANSACTION DO
        WHILE (I <= 20) DO
        BEGIN
            INSERT INTO KIMLIK (ID, ODA_ID, ADI, SOYADI, SERINO, TCKIMLIKNO, GELISTARIHI,
                                AYRILISTARIHI, DURUMU)
            VALUES (-:I, :I, 'ORNEK' || :I, 'ORNEK' || :I, 'ORNEK' || :I, '1000000000' || :I,
                    DATE '2000-01-01' + :I * 10, DATE '2000-01-01' + :I * 10 + MOD(:I, 5) + 1,
                    MOD(:I, 2));
            I = I + 1;
        END
    IN AUTONOMOUS TRANSACTION DO
        FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'KIMLIK'
            INTO :INDEKS
        DO
            EXECUTE STATEMENT 'SET STATISTICS INDEX ' || INDEKS;
    IN AUTONOMOUS TRANSACTION DO
        DELETE FROM KIMLIK WHERE ID < 0;
END^

SET TERM ; ^
