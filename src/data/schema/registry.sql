-- Company registry FIRMA.FDB: the companies of the installation and the users, common to all
-- companies. Runs on a database created with DEFAULT CHARACTER SET WIN1254 COLLATION PXW_TURK.
-- The installation adds its first user itself (the password is stored as a hash).

-- Feeds FIRMA_TANIM.ID and KULLANICI.ID.
CREATE SEQUENCE GEN_FIRMA_TANIM_ID;

-- Column order is binding: the datasets insert and update all 24 columns in this order. A new
-- company row is saved empty first, so no column but the key is required here.
CREATE TABLE FIRMA_TANIM (
    ID             INTEGER NOT NULL,
    FIRMA_KODU     VARCHAR(30),
    UNVANI         VARCHAR(200),
    ADRES_1        VARCHAR(200),
    ADRES_2        VARCHAR(200),
    POSTA_KODU     VARCHAR(10),
    ILCE           VARCHAR(60),
    IL             VARCHAR(60),
    TELEFON_1      VARCHAR(30),
    TELEFON_2      VARCHAR(30),
    FAKS           VARCHAR(30),
    GSM            VARCHAR(30),
    VERGI_DAIRESI  VARCHAR(60),
    VERGI_NO       VARCHAR(20),
    WEB_ADRESI     VARCHAR(100),
    EMAIL_ADRESI   VARCHAR(100),
    OZEL_ALAN_1    VARCHAR(200),
    OZEL_ALAN_2    VARCHAR(200),
    OZEL_ALAN_3    VARCHAR(200),
    OZEL_ALAN_4    VARCHAR(200),
    DATA_YOL       VARCHAR(60),
    NOTLAR         VARCHAR(1000),
    TAHSISKODU     VARCHAR(20),
    EGMKLASORU     VARCHAR(500),
    CONSTRAINT PK_FIRMA_TANIM PRIMARY KEY (ID)
);

-- SIFRE holds an Argon2id hash string as made by crypto_pwhash_str (at most 128 characters).
-- The rights columns hold 'True'/'False'; nothing consults them.
CREATE TABLE KULLANICI (
    ID             INTEGER NOT NULL,
    KULLANICI_ADI  VARCHAR(60),
    SIFRE          VARCHAR(255),
    EKLE           VARCHAR(5),
    SIL            VARCHAR(5),
    DEGISTIR       VARCHAR(5),
    INCELE         VARCHAR(5),
    YONETICI       VARCHAR(5),
    CONSTRAINT PK_KULLANICI PRIMARY KEY (ID)
);

SET TERM ^ ;

-- The screens draw keys themselves; these only fill a key left empty (tools, scripts).
CREATE TRIGGER FIRMA_TANIM_BI FOR FIRMA_TANIM ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_FIRMA_TANIM_ID;
END^

CREATE TRIGGER KULLANICI_BI FOR KULLANICI ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_FIRMA_TANIM_ID;
END^

SET TERM ; ^
