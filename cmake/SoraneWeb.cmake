# The web edition: sorane.js and sorane.wasm beside the page (web/), in
# SORANE_WEB_OUT. The program's blocking waits yield to the browser through
# Asyncify; MODULARIZE makes each run (the saver, the settings) a fresh
# instance with the module-wide state at its start, as a new process has it.
# The static data starts at 64 KiB, as the platform tells a resource number
# (below 0x10000) from a name's address by the value (IS_INTRESOURCE).
set(SORANE_WEB_OUT "${PROJECT_BINARY_DIR}/page" CACHE PATH "Where the page is put together")
target_link_options(sorane PRIVATE
  -fexceptions -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sGLOBAL_BASE=65536 -sMODULARIZE=1 -sEXPORT_NAME=createSorane -sEXIT_RUNTIME=1 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=FS)
# Whole: web_page.cpp holds only the page's script (EM_JS), which no symbol
# would pull from the archive.
target_link_options(sorane PRIVATE "LINKER:--whole-archive" "$<TARGET_FILE:platform_web>" "LINKER:--no-whole-archive")
set_target_properties(sorane PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${SORANE_WEB_OUT}")
file(GLOB page_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/web/*.html" "${PROJECT_SOURCE_DIR}/web/*.js"
     "${PROJECT_SOURCE_DIR}/web/*.css")
foreach(file IN LISTS page_files)
  get_filename_component(name "${file}" NAME)
  add_custom_command(
    OUTPUT "${SORANE_WEB_OUT}/${name}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${file}" "${SORANE_WEB_OUT}/${name}"
    DEPENDS "${file}"
    VERBATIM)
  list(APPEND page_outputs "${SORANE_WEB_OUT}/${name}")
endforeach()
add_custom_target(sorane_page ALL DEPENDS ${page_outputs})
