/*
 * qxaccdef.fdb: stored procedures of the system database.
 *
 * LOGONUSERTEST         the operator logon: checks code and password and
 *                       records the operator in LOGONUSERLIST
 * SP_OPERATOR_PASSWORD  sets an operator's password (fresh salt, hash only)
 * SP_DATALIST_INSERT    adds the numbered slots of a data list
 */

SET TERM ^ ;

/*
 * NUM  0  logged on
 *      1  logged on; a logon record of the same operator on the same computer
 *         was left behind (the program ended without logging off) and is
 *         replaced
 *     -1  unknown operator code or wrong password (not told apart)
 *     -3  the operator is logged on from another computer
 * LOGINCODE and JOBLEVEL are set only when NUM is 0 or 1.
 * The password is compared exactly as passed: case and trailing blanks count.
 */
CREATE OR ALTER PROCEDURE LOGONUSERTEST (
  PCNAME     VARCHAR(64) CHARACTER SET SJIS_0208,
  GROUPID    INTEGER,
  OPCODE     INTEGER,
  APPVERSION INTEGER,
  PASWORD    VARCHAR(64) CHARACTER SET SJIS_0208)
RETURNS (
  NUM        INTEGER,
  LOGINCODE  INTEGER,
  JOBLEVEL   INTEGER)
AS
  DECLARE GRP INTEGER;
  DECLARE FULLCODE INTEGER;
  DECLARE SALT VARCHAR(36) CHARACTER SET ASCII;
  DECLARE HASH VARCHAR(64) CHARACTER SET ASCII;
  DECLARE LVL INTEGER;
  DECLARE OTHERPC VARCHAR(64) CHARACTER SET SJIS_0208;
BEGIN
  NUM = -1;
  LOGINCODE = 0;
  JOBLEVEL = 0;
  GRP = COALESCE(GROUPID, 10000);

  SELECT O.PASSSALT, O.PASSHASH, COALESCE(O.JOBLEVEL, 0)
    FROM OPERATOR O
   WHERE O.GROUPID = :GRP AND O.OPCODE = :OPCODE
    INTO :SALT, :HASH, :LVL;

  IF (HASH IS NULL OR CHAR_LENGTH(HASH) <> 64) THEN
  BEGIN
    SUSPEND;
    EXIT;
  END
  IF (FN_PASSWORD_HASH(SALT, COALESCE(PASWORD, '')) <> HASH) THEN
  BEGIN
    SUSPEND;
    EXIT;
  END

  FULLCODE = GRP * 10000 + OPCODE;
  OTHERPC = NULL;
  SELECT L.PCNAME FROM LOGONUSERLIST L WHERE L.OPCODE = :FULLCODE
    INTO :OTHERPC;

  IF (OTHERPC IS NOT NULL) THEN
  BEGIN
    IF (UPPER(TRIM(OTHERPC)) <> UPPER(TRIM(COALESCE(PCNAME, '')))) THEN
    BEGIN
      NUM = -3;
      SUSPEND;
      EXIT;
    END
    UPDATE LOGONUSERLIST L
       SET L.LOGONTIME = CURRENT_TIMESTAMP, L.APPVERSION = :APPVERSION
     WHERE L.OPCODE = :FULLCODE;
    NUM = 1;
  END
  ELSE
  BEGIN
    INSERT INTO LOGONUSERLIST (OPCODE, GROUPID, LOGINCODE, PCNAME, APPVERSION, LOGONTIME)
    VALUES (:FULLCODE, :GRP, :OPCODE, COALESCE(:PCNAME, ''), :APPVERSION, CURRENT_TIMESTAMP);
    NUM = 0;
  END

  LOGINCODE = OPCODE;
  JOBLEVEL = LVL;
  SUSPEND;

  WHEN GDSCODE unique_key_violation DO
  BEGIN
    /* another computer logged the same operator on a moment ago */
    NUM = -3;
    LOGINCODE = 0;
    JOBLEVEL = 0;
    SUSPEND;
  END
END^

/* Sets the password of an operator: a new random salt and the hash of salt
   and password; the password itself is not stored anywhere. */
CREATE OR ALTER PROCEDURE SP_OPERATOR_PASSWORD (
  GROUPID    INTEGER,
  OPCODE     INTEGER,
  PASWORD    VARCHAR(64) CHARACTER SET SJIS_0208)
AS
  DECLARE SALT VARCHAR(36) CHARACTER SET ASCII;
BEGIN
  SALT = LOWER(UUID_TO_CHAR(GEN_UUID()));
  UPDATE OPERATOR O
     SET O.PASSSALT = :SALT,
         O.PASSHASH = FN_PASSWORD_HASH(:SALT, COALESCE(:PASWORD, '')),
         O.PASSDATE = CURRENT_TIMESTAMP
   WHERE O.GROUPID = COALESCE(:GROUPID, 10000) AND O.OPCODE = :OPCODE;
  IF (ROW_COUNT = 0) THEN
    EXCEPTION E_OPERATOR_UNKNOWN;
END^

/*
 * Adds blank slots to a data list, from the highest REC present + 1 up to
 * MAXCNT: DATALIST for data place 0, DATALIST_EX rows of the place otherwise.
 * A slot's folder is ROOTPATH + separator + the slot number in four digits;
 * the separator is "/" when the root is written with "/" only, else "\".
 * Returns the REC of every slot added.
 */
CREATE OR ALTER PROCEDURE SP_DATALIST_INSERT (
  DATAPLACEREC INTEGER,
  ROOTPATH     VARCHAR(127) CHARACTER SET SJIS_0208,
  MAXCNT       INTEGER)
RETURNS (
  REC          INTEGER)
AS
  DECLARE N INTEGER;
  DECLARE PLACE INTEGER;
  DECLARE ROOT VARCHAR(127) CHARACTER SET SJIS_0208;
  DECLARE SEP CHAR(1) CHARACTER SET SJIS_0208;
  DECLARE SLOT VARCHAR(10) CHARACTER SET ASCII;
BEGIN
  PLACE = COALESCE(DATAPLACEREC, 0);
  ROOT = TRIM(COALESCE(ROOTPATH, ''));
  SEP = '\';
  IF (POSITION('/' IN ROOT) > 0 AND POSITION('\' IN ROOT) = 0) THEN
    SEP = '/';
  WHILE (CHAR_LENGTH(ROOT) > 1 AND RIGHT(ROOT, 1) = SEP) DO
    ROOT = LEFT(ROOT, CHAR_LENGTH(ROOT) - 1);

  IF (PLACE = 0) THEN
    SELECT COALESCE(MAX(D.REC), 0) FROM DATALIST D INTO :N;
  ELSE
    SELECT COALESCE(MAX(D.REC), 0) FROM DATALIST_EX D
     WHERE D.DATAPLACEREC = :PLACE INTO :N;
  N = N + 1;

  WHILE (N <= COALESCE(MAXCNT, 0)) DO
  BEGIN
    IF (N < 10000) THEN
      SLOT = LPAD(N, 4, '0');
    ELSE
      SLOT = CAST(N AS VARCHAR(10));
    IF (PLACE = 0) THEN
      INSERT INTO DATALIST (REC, GROUPID, ENTTEXT, SHOUGOU, PASNAME, NETDRIVE,
                            DATATYPE, CODETYPE, NENDO, KISHU, KIMATU)
      VALUES (:N, 10000, '', '', :ROOT || :SEP || :SLOT, 0,
              0, 0, 0, '1899-12-30 00:00:00', '1899-12-30 00:00:00');
    ELSE
      INSERT INTO DATALIST_EX (DATAPLACEREC, REC, GROUPID, ENTTEXT, SHOUGOU, PASNAME,
                               NETDRIVE, DATATYPE, CODETYPE, NENDO, KISHU, KIMATU)
      VALUES (:PLACE, :N, 10000, '', '', :ROOT || :SEP || :SLOT,
              0, 0, 0, 0, '1899-12-30 00:00:00', '1899-12-30 00:00:00');
    REC = N;
    SUSPEND;
    N = N + 1;
  END
END^

SET TERM ; ^
COMMIT;
