# Batches of sources compiled as one (CMake's unity build) for the targets whose files parse
# the same large headers over and over: the unit tests and the Qt tests (gtest, Qt and the
# standard library make up most of what each file parses, and their inline code is generated
# again in every file), the game library, the platform and its Qt backend, and the picture
# generator. A batch of eight test files costs about as much as three files compiled apart.
# The fuzz build keeps the files its coverage ignore list names apart (CMakeLists.txt).
#
# Each file of a batch sees what the files before it in the batch declared, so a name local
# to a file (anonymous namespace, static) must not meet a different thing of the same
# spelling there. The files that do are batched among themselves below (the groups), or
# compiled on their own (the apart lists). A new file that clashes fails to compile with
# "redefinition of '{anonymous}::...'" or "reference to ... is ambiguous": give its local
# names their own spelling, or add it to its target's apart list and run
# scripts/unity-groups. Adding or removing a file shifts the files after it into other
# batches. TARMJ_UNITY=OFF compiles every file apart.

set(TARMJ_UNITY_APART_TESTS
  tests/table/test_table_reset.cpp
  tests/watch/test_watch_play.cpp)
set(TARMJ_UNITY_APART_QT_TESTS
  tests/qt/test_turn_screens.cpp)
set(TARMJ_UNITY_APART_GAME
  src/watch/watch_play.cpp)
set(TARMJ_UNITY_APART_ARTGEN
  tools/artgen/windows.cpp)
set(TARMJ_UNITY_APART_PLATFORM)
set(TARMJ_UNITY_APART_QT)

# Files that clash with some of the others but not with each other: batches of their own,
# made by scripts/unity-groups (which says how it chooses). Run it again when a file here
# changes its local names, or when a new file has to be kept apart.
function(tarmj_unity_group target)
  list(JOIN ARGN "|" group)
  set_property(GLOBAL APPEND PROPERTY TARMJ_UNITY_GROUPS_${target} "${group}")
endfunction()

tarmj_unity_group(tarmj_tests
  tests/ai/test_hosted_play.cpp
  tests/apply/test_kong_arms.cpp
  tests/dispatch/test_hand_start_arms.cpp
  tests/dispatch/test_operation_bupai_arms.cpp
  tests/net/test_countdowns.cpp
  tests/net/test_startup.cpp
  tests/platform/test_window_link.cpp
  tests/play/test_kou.cpp)
tarmj_unity_group(tarmj_tests
  tests/dispatch/test_snapshot_arm.cpp
  tests/play/test_bonus_tiles.cpp
  tests/play/test_claim_requests.cpp
  tests/play/test_kou_reveal.cpp
  tests/play/test_own_melds.cpp
  tests/play/test_turn.cpp
  tests/ui/test_claim_buttons.cpp)
tarmj_unity_group(tarmj_tests
  tests/play/test_kong_search.cpp
  tests/play/test_own_kongs.cpp
  tests/props/test_sample_plugin.cpp
  tests/results/test_hand_records_written.cpp
  tests/table/test_form_layout.cpp
  tests/ui/test_hover_input.cpp
  tests/ui/test_window_frame_input.cpp
  tests/watch/test_watch_claims.cpp)
tarmj_unity_group(tarmj_tests
  tests/table/test_hand_start_animations.cpp
  tests/watch/test_watch_melds.cpp)
tarmj_unity_group(tarmj_tests
  tests/table/test_table_canvas.cpp
  tests/ui/test_hand_input.cpp
  tests/watch/test_watch_rivers.cpp)
tarmj_unity_group(tarmj_qt_tests
  tests/qt/test_qt_hall_orders.cpp
  tests/qt/test_qt_input.cpp
  tests/qt/test_qt_test_control.cpp)
tarmj_unity_group(tarmj_qt_tests
  tests/qt/test_qt_pointer.cpp
  tests/qt/test_qt_render.cpp
  tests/qt/test_score_sheet_screens.cpp)
tarmj_unity_group(tarmj_game
  src/ai/evaluation.cpp
  src/dispatch/action_offer_arm.cpp
  src/dispatch/hand_start_arms.cpp
  src/dispatch/player_left_arm.cpp
  src/dispatch/snapshot_arm.cpp
  src/dispatch/table_dissolved_arm.cpp
  src/main_loop/countdowns.cpp
  src/net/exit_dialogs.cpp)
tarmj_unity_group(tarmj_game
  src/dispatch/player_ready_arm.cpp
  src/dispatch/table_state_arm.cpp
  src/net/reconnect.cpp
  src/net/send_frame.cpp
  src/net/startup.cpp
  src/net/window_frame.cpp
  src/play/bonus_tiles.cpp
  src/play/chow_search.cpp)
tarmj_unity_group(tarmj_game
  src/play/claim_requests.cpp
  src/play/deal_kou.cpp
  src/play/kou_reveal.cpp
  src/play/own_kongs.cpp
  src/prop_results/chests.cpp
  src/props/props_display.cpp
  src/results/hu_types.cpp
  src/services/dialog_placement.cpp)
tarmj_unity_group(tarmj_game
  src/play/kong_search.cpp
  src/play/own_melds.cpp
  src/results/hand_records.cpp
  src/services/decode_ahead.cpp
  src/services/text_numbers.cpp
  src/services/wall.cpp
  src/state/main_form.cpp
  src/state/table_state.cpp)
tarmj_unity_group(tarmj_game
  src/results/result_forms.cpp
  src/results/score_sheet.cpp
  src/services/pictures.cpp
  src/table/form_layout.cpp
  src/table/hand_start_animations.cpp
  src/table/table_layout.cpp
  src/ui/chat_input.cpp
  src/ui/claim_buttons.cpp)
tarmj_unity_group(tarmj_game
  src/results/result_windows.cpp
  src/table/table_canvas.cpp
  src/table/table_reset.cpp
  src/table/tile_sort.cpp
  src/ui/hand_input.cpp
  src/ui/kou_buttons.cpp
  src/ui/toolbar.cpp)
tarmj_unity_group(tarmj_game
  src/watch/watch_claims.cpp
  src/watch/watch_rivers.cpp)

option(TARMJ_UNITY "Compile the tests, the libraries and the generator in batches" ON)
set(TARMJ_UNITY_BATCH 8 CACHE STRING "Source files in a batch")

# The target's files in batches: the groups above, then the rest in the target's order,
# TARMJ_UNITY_BATCH a batch. The files given after the target are compiled on their own, in
# this build, whatever their group.
function(tarmj_unity target)
  if(NOT TARMJ_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC warns of a type that uses one from an anonymous namespace only in an included file,
    # where it would be a fault in a header; in a batch every source is an included file.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  set(apart ${ARGN})
  set(placed ${apart})
  get_property(groups GLOBAL PROPERTY TARMJ_UNITY_GROUPS_${target})
  set(n 0)
  foreach(group IN LISTS groups)
    string(REPLACE "|" ";" files "${group}")
    foreach(file IN LISTS files)
      if(NOT file IN_LIST apart)
        set_source_files_properties(${CMAKE_SOURCE_DIR}/${file} PROPERTIES
          UNITY_GROUP ${target}_group${n})
      endif()
      list(APPEND placed ${file})
    endforeach()
    math(EXPR n "${n} + 1")
  endforeach()
  get_target_property(sources ${target} SOURCES)
  set(i 0)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source NORMALIZE OUTPUT_VARIABLE absolute)
    file(RELATIVE_PATH file ${CMAKE_SOURCE_DIR} ${absolute})
    if(file IN_LIST placed)
      continue()
    endif()
    # A file two targets compile has one group for both: the first target's batch keeps it,
    # and the other target compiles it on its own.
    get_source_file_property(group ${absolute} UNITY_GROUP)
    if(group AND NOT group MATCHES "^${target}_")
      continue()
    endif()
    math(EXPR batch "${i} / ${TARMJ_UNITY_BATCH}")
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${target}_batch${batch})
    math(EXPR i "${i} + 1")
  endforeach()
endfunction()
