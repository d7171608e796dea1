set(dir ${CMAKE_CURRENT_LIST_DIR})
# The frame path (signature, scaler, the rules of when a picture goes) needs no console link.
list(APPEND AGENTE_PORTABLE ${dir}/frame_rules.cpp ${dir}/frame_scale.cpp ${dir}/signature.cpp)
# The frame scaler is the hot loop of live view; -O3 lets the compiler vectorize its passes.
set_source_files_properties(${dir}/frame_scale.cpp PROPERTIES COMPILE_OPTIONS -O3)
list(APPEND AGENTE_LINKED ${dir}/frame_senders.cpp ${dir}/screens_session.cpp)
list(APPEND AGENTE_TESTS ${dir}/frames_test.cpp ${dir}/standin_screen_test.cpp)
list(APPEND AGENTE_WIRE_TESTS ${dir}/proto_screens_test.cpp)
