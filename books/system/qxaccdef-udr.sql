/*
 * qxaccdef.fdb: the server-side file procedures, run only where the UDR
 * library of books/udr is installed (books/udr/install.sh). Apply after
 * qxaccdef-grants.sql. Every path is confined to the server's data roots
 * (books/udr/README.md), a refused path gives WBOOL 0 or an empty SHORTNAME.
 *
 * FILEOPERATION        MODE FEXIST, FCOPY or FDEL on the file FILEPATH1
 *                      (FCOPY copies it over FILEPATH2)
 * DIRECTORYTEST        MODE DEXIST, MKDIR or RMDIR on the folder FILEPATH1
 * LONGTOSHORTFILENAME  the server's form of a path (there are no short names
 *                      on Linux: the resolved path itself)
 *
 * Texts are UTF-8 on the server's side, so a Shift_JIS folder name reaches
 * the file system as UTF-8. No statement here needs SET TERM.
 */

CREATE OR ALTER PROCEDURE FILEOPERATION (
  MODE      VARCHAR(10) CHARACTER SET UTF8,
  FILEPATH1 VARCHAR(1024) CHARACTER SET UTF8,
  FILEPATH2 VARCHAR(1024) CHARACTER SET UTF8)
RETURNS (
  WBOOL     INTEGER)
EXTERNAL NAME 'orvane_rendo_fileops!fileoperation'
ENGINE UDR;

CREATE OR ALTER PROCEDURE DIRECTORYTEST (
  MODE      VARCHAR(10) CHARACTER SET UTF8,
  FILEPATH1 VARCHAR(1024) CHARACTER SET UTF8)
RETURNS (
  WBOOL     INTEGER)
EXTERNAL NAME 'orvane_rendo_fileops!directorytest'
ENGINE UDR;

CREATE OR ALTER PROCEDURE LONGTOSHORTFILENAME (
  LONGNAME  VARCHAR(1024) CHARACTER SET UTF8)
RETURNS (
  SHORTNAME VARCHAR(1024) CHARACTER SET UTF8)
EXTERNAL NAME 'orvane_rendo_fileops!longtoshortfilename'
ENGINE UDR;

GRANT EXECUTE ON PROCEDURE FILEOPERATION TO USER MARDEL;
GRANT EXECUTE ON PROCEDURE DIRECTORYTEST TO USER MARDEL;
GRANT EXECUTE ON PROCEDURE LONGTOSHORTFILENAME TO USER MARDEL;
