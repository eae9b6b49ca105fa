# One target per reader of embedded equation text (fuzz/embedded_data.cpp).
set(embedded_readers eps_block=1 clip_version=2 clip30=3 clip35=4 packed=5 metafile=6 mathtype_mathml=7 eps_file=8 svg=9)
foreach(reader IN LISTS embedded_readers)
  string(REPLACE "=" ";" pair ${reader})
  list(GET pair 0 name)
  list(GET pair 1 number)
  dz_fuzz(embedded_${name} ${CMAKE_CURRENT_LIST_DIR}/embedded_data.cpp DEPENDS dz_app)
  target_compile_definitions(fuzz_embedded_${name} PRIVATE DZ_EMBEDDED_READER=${number})
endforeach()
