-- Synthetic guest data for timing runs, on an empty guest database made by guest.sql.
--
-- Before running, replace every occurrence of each placeholder below with a whole number (they
-- stand in the first declarations of the block; replacing them in these comments too is harmless):
--   :rooms       rooms to create (numbered per floor of 50: 101..150, 201..250, ...; 2 to 4 beds)
--   :in_house    guests in house (DURUMU 0), two per room in turn, arrived in the last 10 days
--   :past_stays  departed stays (DURUMU 1), departures spread evenly over the last :years
--                years up to today (so a day's share left today), 1 to 14 nights, one in 500
--                a long stay of 30 to 120 nights
--   :years       how many years of history
-- The large facility of the performance budget: 500, 1000, 1000000, 10.
--
-- Names, nationalities, guest types and identity numbers (valid check digits) come from a fixed
-- pseudo-random sequence, so every run with the same numbers builds the same data. Keys are
-- drawn from the generators. The index statistics are left as they are, as on a database that
-- grew at a desk. One block, one transaction: a million stays take some minutes, less with the
-- database's forced writes switched off for the fill.

SET TERM ^ ;

EXECUTE BLOCK
AS
    DECLARE VARIABLE ODA_SAYISI INTEGER = :rooms;
    DECLARE VARIABLE ICERIDEKI INTEGER = :in_house;
    DECLARE VARIABLE GECMIS INTEGER = :past_stays;
    DECLARE VARIABLE YIL_SAYISI INTEGER = :years;
    DECLARE VARIABLE ADLAR VARCHAR(400);
    DECLARE VARIABLE SOYADLAR VARCHAR(400);
    DECLARE VARIABLE ILLER VARCHAR(200);
    DECLARE VARIABLE ULKELER VARCHAR(20) = 'DEGBRUNLFRIRAZUSUAIT';
    DECLARE VARIABLE TIPLER VARCHAR(40) = 'Normal    Acente    Kurumsal  Personel  ';
    DECLARE VARIABLE TOHUM BIGINT = 20240101;
    DECLARE VARIABLE I INTEGER;
    DECLARE VARIABLE ILK_ODA INTEGER;
    DECLARE VARIABLE ODA_ID INTEGER;
    DECLARE VARIABLE GELIS DATE;
    DECLARE VARIABLE AYRILIS DATE;
    DECLARE VARIABLE DURUMU SMALLINT;
    DECLARE VARIABLE GECE INTEGER;
    DECLARE VARIABLE GUN_ARALIGI INTEGER;
    DECLARE VARIABLE ADI VARCHAR(10);
    DECLARE VARIABLE SOYADI VARCHAR(10);
    DECLARE VARIABLE CINSIYET VARCHAR(1);
    DECLARE VARIABLE UYRUK VARCHAR(2);
    DECLARE VARIABLE TC VARCHAR(11);
    DECLARE VARIABLE BELGE VARCHAR(1);
    DECLARE VARIABLE SERINO VARCHAR(12);
    DECLARE VARIABLE NUFKAYIL VARCHAR(10);
    DECLARE VARIABLE TIP VARCHAR(10);
    DECLARE VARIABLE R BIGINT;
    DECLARE VARIABLE D INTEGER;
    DECLARE VARIABLE TEK INTEGER;
    DECLARE VARIABLE CIFT INTEGER;
    DECLARE VARIABLE TOPLAM INTEGER;
    DECLARE VARIABLE D10 INTEGER;
    DECLARE VARIABLE J INTEGER;
BEGIN
    -- Fixed-width lists, ten characters an entry.
    ADLAR = 'AHMET     MEHMET    MUSTAFA   ALİ       HÜSEYİN   HASAN     İBRAHİM   İSMAİL    '
         || 'OSMAN     YUSUF     AYŞE      FATMA     EMİNE     HATİCE    ZEYNEP    ELİF      '
         || 'MERYEM    ŞERİFE    SULTAN    ZEHRA     ';
    SOYADLAR = 'YILMAZ    KAYA      DEMİR     ŞAHİN     ÇELİK     YILDIZ    YILDIRIM  ÖZTÜRK    '
            || 'AYDIN     ÖZDEMİR   ARSLAN    DOĞAN     KILIÇ     ASLAN     ÇETİN     KARA      '
            || 'KOÇ       KURT      ÖZKAN     ŞİMŞEK    ';
    ILLER = 'İSTANBUL  ANKARA    İZMİR     BURSA     ANTALYA   KONYA     ADANA     TRABZON   '
         || 'SAMSUN    KAYSERİ   ';

    -- Rooms.
    ILK_ODA = NULL;
    I = 0;
    WHILE (I < ODA_SAYISI) DO
    BEGIN
        ODA_ID = NEXT VALUE FOR GEN_ODA_ID;
        IF (ILK_ODA IS NULL) THEN
            ILK_ODA = ODA_ID;
        INSERT INTO ODA (ID, ODANO, OZELLIK, YATAK, ODA_DURUM)
        VALUES (:ODA_ID, (:I / 50 + 1) * 100 + MOD(:I, 50) + 1,
                DECODE(MOD(:I, 4), 0, 'Standart', 1, 'Deluxe', 2, 'Suit', 'Aile'),
                2 + MOD(:I, 3), DECODE(MOD(:I, 10), 0, 'KIRLI', 1, 'ARIZALI', 'TEMIZ'));
        I = I + 1;
    END

    GUN_ARALIGI = YIL_SAYISI * 365;
    I = 0;
    WHILE (I < ICERIDEKI + GECMIS) DO
    BEGIN
        -- Next numbers of a linear congruential sequence (31 bits).
        TOHUM = MOD(TOHUM * 1103515245 + 12345, 2147483648);
        R = TOHUM;
        IF (I < ICERIDEKI) THEN
        BEGIN
            DURUMU = 0;
            ODA_ID = ILK_ODA + MOD(I, ODA_SAYISI);
            GELIS = CURRENT_DATE - MOD(R, 10);
            AYRILIS = CURRENT_DATE + 1 + MOD(R / 16, 7);
        END
        ELSE
        BEGIN
            DURUMU = 1;
            ODA_ID = ILK_ODA + MOD(R / 8, ODA_SAYISI);
            IF (MOD(I, 500) = 0) THEN
                GECE = 30 + MOD(R / 32, 91);
            ELSE
                GECE = 1 + MOD(R / 32, 14);
            AYRILIS = CURRENT_DATE - MOD(R, GUN_ARALIGI);
            GELIS = AYRILIS - GECE;
        END

        TOHUM = MOD(TOHUM * 1103515245 + 12345, 2147483648);
        R = TOHUM;
        J = MOD(R, 20);
        ADI = TRIM(SUBSTRING(ADLAR FROM J * 10 + 1 FOR 10));
        CINSIYET = IIF(J < 10, 'E', 'K');
        SOYADI = TRIM(SUBSTRING(SOYADLAR FROM MOD(R / 32, 20) * 10 + 1 FOR 10));
        TIP = TRIM(SUBSTRING(TIPLER FROM MOD(R / 1024, 4) * 10 + 1 FOR 10));
        IF (MOD(R / 4096, 100) < 85) THEN
        BEGIN
            UYRUK = 'TC';
            BELGE = 'N';
            NUFKAYIL = TRIM(SUBSTRING(ILLER FROM MOD(R / 4096, 10) * 10 + 1 FOR 10));
            -- Nine digits, the first not 0, then the two check digits.
            TOHUM = MOD(TOHUM * 1103515245 + 12345, 2147483648);
            TC = CAST(100000000 + MOD(TOHUM, 900000000) AS VARCHAR(11));
            TEK = 0;
            CIFT = 0;
            J = 1;
            WHILE (J <= 9) DO
            BEGIN
                D = CAST(SUBSTRING(TC FROM J FOR 1) AS INTEGER);
                IF (MOD(J, 2) = 1) THEN TEK = TEK + D; ELSE CIFT = CIFT + D;
                J = J + 1;
            END
            D10 = MOD(MOD(TEK * 7 - CIFT, 10) + 10, 10);
            TOPLAM = TEK + CIFT + D10;
            TC = TC || D10 || MOD(TOPLAM, 10);
            SERINO = 'A' || LPAD(MOD(TOHUM / 7, 100), 2, '0') || 'B' || LPAD(MOD(TOHUM / 13, 100000), 5, '0');
        END
        ELSE
        BEGIN
            UYRUK = SUBSTRING(ULKELER FROM MOD(R / 4096, 10) * 2 + 1 FOR 2);
            BELGE = 'P';
            NUFKAYIL = NULL;
            TC = NULL;
            SERINO = 'P' || LPAD(MOD(R, 10000000), 8, '0');
        END

        INSERT INTO KIMLIK (ID, ADI, SOYADI, BABAADI, ANAADI, DOGUMYERI, DOGUMTARIHI, GELISTARIHI,
                            GELISSAATI, NUFKAYIL, SERINO, UYRUK, TCKIMLIKNO, CINSIYET, MEDENIHALI,
                            AYRILISTARIHI, AYRILISSAATI, IKAMETADRESI, KIMLIKBELGESITURU, DURUMU,
                            ODA_ID, MISAFIR_TIPI, UCRET, BILGI_KONTROL)
        VALUES (NEXT VALUE FOR GEN_KIMLIK_ID, :ADI, :SOYADI, 'MEHMET', 'AYŞE',
                COALESCE(:NUFKAYIL, 'YURTDIŞI'),
                DATEADD(-(20 + MOD(:R, 50)) YEAR TO CURRENT_DATE), :GELIS, '14:00:00', :NUFKAYIL, :SERINO,
                :UYRUK, :TC, :CINSIYET, IIF(MOD(:R, 3) = 0, 'B', 'E'), :AYRILIS,
                IIF(:DURUMU = 1, TIME '11:00:00', NULL), 'Cumhuriyet Cad. No:' || MOD(:R, 200),
                :BELGE, :DURUMU, :ODA_ID, :TIP, 500 + MOD(:R, 40) * 50, 'False');
        I = I + 1;
    END
END^

SET TERM ; ^
