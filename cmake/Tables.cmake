# The game tables: plain CSV sources in assets/tables, scrambled into the build's assets as
# the resources "Metas/<name>". The generator that writes the sources is run by hand
# (target ramparts_tables_regen) and its output committed; a test keeps the two in step.

add_executable(ramparts_table_gen tools/table_gen.cpp)
target_link_libraries(ramparts_table_gen PRIVATE ramparts_engine)

add_executable(ramparts_table_scramble tools/table_scramble.cpp)
target_link_libraries(ramparts_table_scramble PRIVATE ramparts_game)

file(GLOB RAMPARTS_TABLE_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/tables/*.csv")
set(RAMPARTS_TABLE_OUTPUTS "")
foreach(csv ${RAMPARTS_TABLE_SOURCES})
  get_filename_component(table ${csv} NAME_WE)
  set(out "${RAMPARTS_BUILD_ASSETS}/Metas/${table}.txt")
  add_custom_command(
    OUTPUT ${out}
    COMMAND ramparts_table_scramble "${RAMPARTS_SOURCE_ASSETS}/settings.ini" ${csv} ${out}
    DEPENDS ${csv} "${RAMPARTS_SOURCE_ASSETS}/settings.ini" ramparts_table_scramble
    COMMENT "Scrambling table ${table}"
    VERBATIM)
  list(APPEND RAMPARTS_TABLE_OUTPUTS ${out})
endforeach()
add_custom_target(ramparts_generated_assets ALL DEPENDS ${RAMPARTS_TABLE_OUTPUTS})

# Rewrites assets/tables/*.csv from the formulas; commit the result.
add_custom_target(ramparts_tables_regen
  COMMAND ramparts_table_gen "${CMAKE_SOURCE_DIR}/assets/tables"
  COMMENT "Regenerating assets/tables from tools/table_gen.cpp"
  VERBATIM)

# Tests and benchmarks are declared after this file is read.
function(ramparts_tables_late)
  add_test(NAME tables_generated
    COMMAND ramparts_table_gen --check "${CMAKE_SOURCE_DIR}/assets/tables")
  set_tests_properties(tables_generated PROPERTIES LABELS unit)
  add_test(NAME tables_balance COMMAND ramparts_table_gen --simulate)
  set_tests_properties(tables_balance PROPERTIES LABELS unit)
  if(TARGET bench_tables_init)
    add_dependencies(bench_tables_init ramparts_generated_assets)
  endif()
endfunction()
cmake_language(DEFER CALL ramparts_tables_late)
