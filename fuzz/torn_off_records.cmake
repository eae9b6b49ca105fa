dz_fuzz(torn_off_records ${CMAKE_CURRENT_LIST_DIR}/torn_off_records.cpp DEPENDS dz_preferences)
