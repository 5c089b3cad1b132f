/* qxaccdef.fdb: exceptions raised by the procedures. */
CREATE EXCEPTION E_OPERATOR_UNKNOWN 'オペレータが登録されていません。';
COMMIT;
