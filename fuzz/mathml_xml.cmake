dz_fuzz(mathml_xml ${CMAKE_CURRENT_LIST_DIR}/mathml_xml.cpp DEPENDS dz_mathmlconvert)
target_compile_definitions(fuzz_mathml_xml PRIVATE DZ_DTD_FOLDER="${CMAKE_SOURCE_DIR}/resources/dtd")
# Coverage of the engine and its XML reader, so the fuzzer sees where the
# parse goes.
target_compile_options(dz_mathmlconvert PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
target_compile_options(dz_mathmlconvert_xml_objects PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
