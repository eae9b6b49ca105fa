dz_fuzz(update_reply ${CMAKE_CURRENT_LIST_DIR}/update_reply.cpp DEPENDS dz_app)
