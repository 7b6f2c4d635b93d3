# Batches of sources compiled as one (CMake's unity build) for the targets whose files parse
# the same large headers over and over: the unit tests and the Qt tests (gtest, Qt and the
# standard library make up most of what each file parses, and their inline code is generated
# again in every file), the game library and the picture generator. A batch of eight test
# files costs about as much as three files compiled apart. The fuzz build keeps the files its
# coverage ignore list names apart (CMakeLists.txt).
#
# Each file of a batch sees what the files before it in the batch declared, so a name local
# to a file (anonymous namespace, static) must not meet a different thing of the same
# spelling there. The files listed below do, and are compiled on their own. A new file that
# clashes fails to compile with "redefinition of '{anonymous}::...'" or "reference to ... is
# ambiguous": give its local names their own spelling or add it to the list. Adding or
# removing a file shifts the files after it into other batches. TARMJ_UNITY=OFF compiles
# every file apart.

set(TARMJ_UNITY_APART_TESTS
  tests/ai/test_hosted_play.cpp
  tests/apply/test_kong_arms.cpp
  tests/dispatch/test_hand_start_arms.cpp
  tests/dispatch/test_operation_bupai_arms.cpp
  tests/dispatch/test_snapshot_arm.cpp
  tests/net/test_countdowns.cpp
  tests/net/test_startup.cpp
  tests/platform/test_window_link.cpp
  tests/play/test_bonus_tiles.cpp
  tests/play/test_claim_requests.cpp
  tests/play/test_kong_search.cpp
  tests/play/test_kou.cpp
  tests/play/test_kou_reveal.cpp
  tests/play/test_own_kongs.cpp
  tests/play/test_own_melds.cpp
  tests/play/test_turn.cpp
  tests/props/test_sample_plugin.cpp
  tests/results/test_hand_records_written.cpp
  tests/table/test_form_layout.cpp
  tests/table/test_hand_start_animations.cpp
  tests/table/test_table_canvas.cpp
  tests/table/test_table_reset.cpp
  tests/ui/test_claim_buttons.cpp
  tests/ui/test_hand_input.cpp
  tests/ui/test_hover_input.cpp
  tests/ui/test_window_frame_input.cpp
  tests/watch/test_watch_claims.cpp
  tests/watch/test_watch_melds.cpp
  tests/watch/test_watch_play.cpp
  tests/watch/test_watch_rivers.cpp)
set(TARMJ_UNITY_APART_QT_TESTS
  tests/qt/test_qt_hall_orders.cpp
  tests/qt/test_qt_input.cpp
  tests/qt/test_qt_pointer.cpp
  tests/qt/test_qt_render.cpp
  tests/qt/test_qt_test_control.cpp
  tests/qt/test_score_sheet_screens.cpp
  tests/qt/test_turn_screens.cpp)
set(TARMJ_UNITY_APART_GAME
  src/ai/evaluation.cpp
  src/dispatch/action_offer_arm.cpp
  src/dispatch/hand_start_arms.cpp
  src/dispatch/player_left_arm.cpp
  src/dispatch/player_ready_arm.cpp
  src/dispatch/snapshot_arm.cpp
  src/dispatch/table_dissolved_arm.cpp
  src/dispatch/table_state_arm.cpp
  src/main_loop/countdowns.cpp
  src/net/exit_dialogs.cpp
  src/net/reconnect.cpp
  src/net/send_frame.cpp
  src/net/startup.cpp
  src/net/window_frame.cpp
  src/play/bonus_tiles.cpp
  src/play/chow_search.cpp
  src/play/claim_requests.cpp
  src/play/deal_kou.cpp
  src/play/kong_search.cpp
  src/play/kou_reveal.cpp
  src/play/own_kongs.cpp
  src/play/own_melds.cpp
  src/prop_results/chests.cpp
  src/props/props_display.cpp
  src/results/hand_records.cpp
  src/results/hu_types.cpp
  src/results/result_forms.cpp
  src/results/result_windows.cpp
  src/results/score_sheet.cpp
  src/services/decode_ahead.cpp
  src/services/dialog_placement.cpp
  src/services/pictures.cpp
  src/services/text_numbers.cpp
  src/services/wall.cpp
  src/state/main_form.cpp
  src/state/table_state.cpp
  src/table/form_layout.cpp
  src/table/hand_start_animations.cpp
  src/table/table_canvas.cpp
  src/table/table_layout.cpp
  src/table/table_reset.cpp
  src/table/tile_sort.cpp
  src/ui/chat_input.cpp
  src/ui/claim_buttons.cpp
  src/ui/hand_input.cpp
  src/ui/kou_buttons.cpp
  src/ui/toolbar.cpp
  src/watch/watch_claims.cpp
  src/watch/watch_play.cpp
  src/watch/watch_rivers.cpp)
set(TARMJ_UNITY_APART_ARTGEN
  tools/artgen/windows.cpp)

option(TARMJ_UNITY "Compile the tests, the game library and the generator in batches" ON)
set(TARMJ_UNITY_BATCH 8 CACHE STRING "Source files in a batch")

function(tarmj_unity target)
  if(NOT TARMJ_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TARMJ_UNITY_BATCH})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC warns of a type that uses one from an anonymous namespace only in an included file,
    # where it would be a fault in a header; in a batch every source is an included file.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  foreach(file IN LISTS ARGN)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()
