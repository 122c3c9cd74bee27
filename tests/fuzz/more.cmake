# Fuzz targets for the settings files, the password descrambler and the dry run.
qv_add_fuzzer(conexao_fuzz SOURCES conexao_fuzz.cpp LIBS qv_db)
qv_add_fuzzer(senha_fuzz SOURCES senha_fuzz.cpp LIBS qv_db)
qv_add_fuzzer(dryrun_fuzz SOURCES dryrun_fuzz.cpp LIBS qv_syntax qv_dialect)
