/*
 * qxaccdef.fdb: rows every installation starts with.
 * Operators, the data-list slots and the office record are added by the
 * installer (make-demo-books.sh for the demo books).
 */

/* System data version: the newest system-data update step applied. */
INSERT INTO DEFVERSION (REC, MAJOR, MINOR1, MINOR2) VALUES (1, 8, 0, 0);

/* Eras; the program reads them newest first (YEAROFFSET descending). */
INSERT INTO GENGO (GNAME, GSIGN, STARTDATE, YEAROFFSET) VALUES ('明治', 'M', '1868-09-08', 1868);
INSERT INTO GENGO (GNAME, GSIGN, STARTDATE, YEAROFFSET) VALUES ('大正', 'T', '1912-07-30', 1912);
INSERT INTO GENGO (GNAME, GSIGN, STARTDATE, YEAROFFSET) VALUES ('昭和', 'S', '1926-12-25', 1926);
INSERT INTO GENGO (GNAME, GSIGN, STARTDATE, YEAROFFSET) VALUES ('平成', 'H', '1989-01-08', 1989);
INSERT INTO GENGO (GNAME, GSIGN, STARTDATE, YEAROFFSET) VALUES ('令和', 'R', '2019-05-01', 2019);

/* Record 20: RESERVE1 = 0 keeps the per-operator restriction of data
   selection on (1 would turn it off). */
INSERT INTO SYSTEMINI (REC, RESERVE1, RESERVE2, RESERVE3, RESERVE4, RESERVE5, SSTR)
VALUES (20, 0, 0, 0, 0, 0, '');

/* System-wide switches (operator code 10000 * 10000 + 9999 of the stand-alone
   group): the damage check of a data set when it cannot be opened is on. */
INSERT INTO SYSREG (OPCODE, SCODE, STYPE, STEXT) VALUES (100009999, 'データ破損チェック区', '整数', '1');

COMMIT;
