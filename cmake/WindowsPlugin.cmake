# The Windows side: the plug-in Portals.asi, bound to ScriptHookRDR2.dll through an import
# library; with MinGW also the emulated game host as a stand-in ScriptHookRDR2.dll, a runner
# that plays scenarios with both under Wine, the tests, and the players' zip.
#
# Targets:
#   portals_plugin        Portals.asi: portals_core + the DLL entry point, runtime linked in
#   hook_import           the import library for the six hook operations
#   emulated_hook         (MinGW) ScriptHookRDR2.dll made of the emulated host; it exports
#                         the six operations under their decorated names and, for the runner,
#                         every emu:: function (the runner drives the DLL's one host)
#   portals_wine_runner   (MinGW) loads both DLLs and plays one named scenario
#   portals_check_windows (MinGW) portals-check.exe, the folder checker for players
#   read_version_resource (MinGW) reads Portals.asi's version resource back, for a test
#   section_reads         (MinGW) a portal file read by section against by key, under Wine
#   portals_wine_reload   (MinGW) times the plug-in's loader against plain reads
#   portals_wine_frame    (MinGW) times the plug-in's own share of a frame
#   release-zip           (MinGW) dist/Portals-<version>.zip for players

# Writes a generated file only when its text changes, so that nothing relinks needlessly.
# (Not file(CONFIGURE): the decorated names are full of '@'.)
function(portals_write_if_changed path text)
    file(WRITE ${path}.new "${text}")
    configure_file(${path}.new ${path} COPYONLY)
endfunction()

# --- The hook's import library -------------------------------------------------------------
# src/host/ScriptHookRDR2.def is the one list of the six operations: plain name == decorated.
set(PORTALS_HOOK_DEF ${CMAKE_SOURCE_DIR}/src/host/ScriptHookRDR2.def)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PORTALS_HOOK_DEF})
file(STRINGS ${PORTALS_HOOK_DEF} hookDefLines REGEX "==")
set(PORTALS_HOOK_PLAIN_NAMES "")
set(PORTALS_HOOK_DECORATED_NAMES "")
foreach(line IN LISTS hookDefLines)
    if(line MATCHES "^[ \t]*([A-Za-z0-9_]+)[ \t]*==[ \t]*\"([^\"]+)\"")
        list(APPEND PORTALS_HOOK_PLAIN_NAMES ${CMAKE_MATCH_1})
        list(APPEND PORTALS_HOOK_DECORATED_NAMES ${CMAKE_MATCH_2})
    endif()
endforeach()
list(LENGTH PORTALS_HOOK_PLAIN_NAMES hookOperationCount)
if(NOT hookOperationCount EQUAL 6)
    message(FATAL_ERROR "${PORTALS_HOOK_DEF}: expected six hook operations, found ${hookOperationCount}")
endif()

set(hookDir ${CMAKE_BINARY_DIR}/hook)
file(MAKE_DIRECTORY ${hookDir})
add_library(hook_import INTERFACE)
if(MINGW)
    find_program(PORTALS_DLLTOOL NAMES x86_64-w64-mingw32-dlltool dlltool REQUIRED)
    set(hookImportLibrary ${hookDir}/libScriptHookRDR2_import.a)
    add_custom_command(
        OUTPUT ${hookImportLibrary}
        COMMAND ${PORTALS_DLLTOOL} --input-def ${PORTALS_HOOK_DEF} --output-lib ${hookImportLibrary}
                --dllname ScriptHookRDR2.dll
        DEPENDS ${PORTALS_HOOK_DEF}
        COMMENT "Import library for ScriptHookRDR2.dll"
        VERBATIM)
elseif(MSVC)
    # MSVC mangles the declarations to the decorated names itself: list just those.
    set(msvcDef "LIBRARY \"ScriptHookRDR2.dll\"\nEXPORTS\n")
    foreach(name IN LISTS PORTALS_HOOK_DECORATED_NAMES)
        string(APPEND msvcDef "    ${name}\n")
    endforeach()
    portals_write_if_changed(${hookDir}/ScriptHookRDR2_msvc.def "${msvcDef}")
    set(hookImportLibrary ${hookDir}/ScriptHookRDR2.lib)
    add_custom_command(
        OUTPUT ${hookImportLibrary}
        COMMAND ${CMAKE_AR} /NOLOGO /MACHINE:X64 /DEF:${hookDir}/ScriptHookRDR2_msvc.def
                /OUT:${hookImportLibrary}
        DEPENDS ${PORTALS_HOOK_DEF}
        COMMENT "Import library for ScriptHookRDR2.dll"
        VERBATIM)
else()
    message(FATAL_ERROR "The Windows build needs MinGW-w64 or MSVC")
endif()
add_custom_target(hook_import_library DEPENDS ${hookImportLibrary})
target_link_libraries(hook_import INTERFACE ${hookImportLibrary})
add_dependencies(hook_import hook_import_library)

# --- Portals.asi ------------------------------------------------------------------------------
# Its version resource (file and product version, name, description, original file name),
# stamped from the project's version; windres and rc both compile it.
enable_language(RC)
configure_file(${CMAKE_SOURCE_DIR}/cmake/Portals.rc.in ${PORTALS_GENERATED_DIR}/Portals.rc @ONLY)
add_library(portals_plugin SHARED ${CMAKE_SOURCE_DIR}/plugin/dllmain_windows.cpp
            ${PORTALS_GENERATED_DIR}/Portals.rc)
target_link_libraries(portals_plugin PRIVATE portals_core hook_import)
set_target_properties(portals_plugin PROPERTIES OUTPUT_NAME Portals PREFIX "" SUFFIX ".asi")
portals_set_warnings(portals_plugin)
if(MINGW)
    # Nothing beside the game but the hook and Windows' own DLLs: the C++ runtime goes in.
    # The hook needs no export, and GNU ld would otherwise export every function.
    target_link_options(portals_plugin PRIVATE -static -static-libgcc -static-libstdc++
                        -Wl,--exclude-all-symbols $<$<CONFIG:Release>:-s>)
endif()

if(NOT MINGW)
    return()
endif()

# --- The emulated host as ScriptHookRDR2.dll ---------------------------------------------------
# Its exports: each decorated name bound to the plain function the emulator defines.
set(standinDef "LIBRARY \"ScriptHookRDR2.dll\"\nEXPORTS\n")
foreach(plain decorated IN ZIP_LISTS PORTALS_HOOK_PLAIN_NAMES PORTALS_HOOK_DECORATED_NAMES)
    string(APPEND standinDef "    \"${decorated}\" = ${plain}\n")
endforeach()
portals_write_if_changed(${hookDir}/ScriptHookRDR2_standin.def "${standinDef}")
set(hookPlainNameExclusions "")
foreach(plain IN LISTS PORTALS_HOOK_PLAIN_NAMES)
    list(APPEND hookPlainNameExclusions -Wl,--exclude-symbols,${plain})
endforeach()

file(GLOB EMULATOR_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/emulator/*.cpp)
# On Windows the plug-in reads the real key states, and the script runs on a fiber.
list(FILTER EMULATOR_SOURCES EXCLUDE REGEX "(_posix|script_context_thread)\\.cpp$")
add_library(emulated_hook SHARED ${EMULATOR_SOURCES} ${hookDir}/ScriptHookRDR2_standin.def)
target_include_directories(emulated_hook PUBLIC emulator src)
set_target_properties(emulated_hook PROPERTIES OUTPUT_NAME ScriptHookRDR2 PREFIX "")
portals_set_warnings(emulated_hook)
# The plain hook names stay inside: the plug-in must find the decorated ones.
target_link_options(emulated_hook PRIVATE -static -static-libgcc -static-libstdc++
                    -Wl,--export-all-symbols -Wl,--exclude-libs,ALL
                    ${hookPlainNameExclusions})

# --- The runner ---------------------------------------------------------------------------------
# Links the stand-in DLL (so it is loaded first and its emu:: API is the runner's), loads
# Portals.asi with LoadLibrary, and links portals_core only for the plug-in's pure helpers
# (number parsing, folder listing, the portal file's save) that some scenarios call directly.
# Its version resource stands in for the game executable's, which the log's start line names.
add_executable(portals_wine_runner emulator/wine/runner_windows.cpp
                                   emulator/wine/runner_steps_windows.cpp
                                   emulator/wine/runner.rc)
target_link_libraries(portals_wine_runner PRIVATE emulated_hook portals_core hook_import)
target_link_options(portals_wine_runner PRIVATE -static -static-libgcc -static-libstdc++)
portals_set_warnings(portals_wine_runner)
add_dependencies(portals_wine_runner portals_plugin)

# --- The checker for players --------------------------------------------------------------------
# The plug-in's own loader and file reader, linked without the hook: players run it beside
# the game, where no ScriptHookRDR2.dll is loaded into it. Runtime linked in, as the plug-in's.
# The same core library as the plug-in's: only what links against it brings the hook, so the
# core's sources are compiled once for both.
add_executable(portals_check_windows ${CMAKE_SOURCE_DIR}/tools/checker/main.cpp
               ${CMAKE_SOURCE_DIR}/tools/checker/checker.cpp
               ${CMAKE_SOURCE_DIR}/tools/checker/json_report.cpp
               ${CMAKE_SOURCE_DIR}/tools/common/control_bytes.cpp
               ${CMAKE_SOURCE_DIR}/tools/checker/no_hook_windows.cpp)
target_include_directories(portals_check_windows PRIVATE ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(portals_check_windows PRIVATE portals_core)
set_target_properties(portals_check_windows PROPERTIES OUTPUT_NAME portals-check)
target_link_options(portals_check_windows PRIVATE -static -static-libgcc -static-libstdc++
                    $<$<CONFIG:Release>:-s>)
portals_set_warnings(portals_check_windows)

add_executable(read_version_resource ${CMAKE_SOURCE_DIR}/tests/windows/version_resource_windows.cpp)
target_link_libraries(read_version_resource PRIVATE version)
target_link_options(read_version_resource PRIVATE -static -static-libgcc -static-libstdc++)
portals_set_warnings(read_version_resource)
# A portal file read with one read of its section against one read per key, through Windows'
# own INI service, over the INI corpus and generated files.
add_executable(section_reads ${CMAKE_SOURCE_DIR}/tests/windows/section_reads_windows.cpp)
target_include_directories(section_reads PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(section_reads PRIVATE emulated_hook portals_core)
target_link_options(section_reads PRIVATE -static -static-libgcc -static-libstdc++)
portals_set_warnings(section_reads)

# --- Measurements under Wine --------------------------------------------------------------------
# The reload through the real INI service, and the plug-in's own share of a frame with the
# real Portals.asi; tools/measure-windows.sh runs both in full, the tests below briefly.
add_executable(portals_wine_reload ${CMAKE_SOURCE_DIR}/bench/wine/reload_windows.cpp)
target_link_libraries(portals_wine_reload PRIVATE emulated_hook portals_core hook_import)
target_link_options(portals_wine_reload PRIVATE -static -static-libgcc -static-libstdc++)
portals_set_warnings(portals_wine_reload)

add_executable(portals_wine_frame ${CMAKE_SOURCE_DIR}/bench/wine/frame_windows.cpp)
target_link_libraries(portals_wine_frame PRIVATE emulated_hook)
target_link_options(portals_wine_frame PRIVATE -static -static-libgcc -static-libstdc++)
portals_set_warnings(portals_wine_frame)
add_dependencies(portals_wine_frame portals_plugin)

# --- Tests --------------------------------------------------------------------------------------
enable_testing()
find_program(PORTALS_OBJDUMP NAMES x86_64-w64-mingw32-objdump objdump)
add_test(NAME windows.import_table
         COMMAND sh ${CMAKE_SOURCE_DIR}/tools/check-import-table.sh ${PORTALS_OBJDUMP}
                 $<TARGET_FILE:portals_plugin>)
set_tests_properties(windows.import_table PROPERTIES LABELS windows)
# The check must be able to fail: the stand-in DLL imports nothing from the hook.
add_test(NAME windows.import_table_refuses_other_dll
         COMMAND sh ${CMAKE_SOURCE_DIR}/tools/check-import-table.sh ${PORTALS_OBJDUMP}
                 $<TARGET_FILE:emulated_hook>)
set_tests_properties(windows.import_table_refuses_other_dll PROPERTIES LABELS windows
                     PASS_REGULAR_EXPRESSION "wrong names from the hook")
# The release's build compiles each of the core library's sources once, whatever links it.
add_test(NAME windows.core_compiled_once
         COMMAND sh ${CMAKE_SOURCE_DIR}/tools/check-compiled-once.sh ${CMAKE_BINARY_DIR} release-zip)
set_tests_properties(windows.core_compiled_once PROPERTIES LABELS windows)

find_program(PORTALS_WINE NAMES wine64 wine)
if(PORTALS_WINE)
    # One prefix for the build, made (or brought up to date) once per test run, with one
    # wineserver kept up meanwhile. The code page must be 1252 for the scenarios with names
    # outside ASCII: the C locale gives Wine's en-US.
    set(wineEnvironment
        WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEDEBUG=-all
        "WINEDLLOVERRIDES=mscoree,mshtml=" LC_ALL=C.UTF-8)
    add_test(NAME wine.start COMMAND sh ${CMAKE_SOURCE_DIR}/tools/wine-session.sh start)
    set_tests_properties(wine.start PROPERTIES ENVIRONMENT "${wineEnvironment}"
                         FIXTURES_SETUP wine LABELS wine TIMEOUT 300)
    add_test(NAME wine.stop COMMAND sh ${CMAKE_SOURCE_DIR}/tools/wine-session.sh stop)
    set_tests_properties(wine.stop PROPERTIES ENVIRONMENT "${wineEnvironment}"
                         FIXTURES_CLEANUP wine LABELS wine)

    set(wineScenarios
        missing-folder example-folder non-ascii-names folder-listing numbers teleport-vehicle
        wizard wizard-pad wizard-cancel save-missing-folder wizard-spot-at-press wizard-empty-name
        wizard-taken-name hub-choice teleport-seated-horse arrival-slow-load save-in-one-step
        save-refused portal-actions reload-after-hand-edits unload delete-short-name map-blips
        settings-and-log move-end delete-undo travel-heading-fare portal-list
        hub-game-reload)
    foreach(scenario IN LISTS wineScenarios)
        add_test(NAME wine.${scenario}
                 COMMAND ${PORTALS_WINE} $<TARGET_FILE:portals_wine_runner> ${scenario})
        # Key states are the Wine desktop's, shared by every process: one scenario at a time.
        set_tests_properties(wine.${scenario} PROPERTIES
                             ENVIRONMENT "${wineEnvironment}" FIXTURES_REQUIRED wine
                             RESOURCE_LOCK wine_keyboard LABELS wine TIMEOUT 120)
    endforeach()

    add_test(NAME wine.version_resource
             COMMAND ${PORTALS_WINE} $<TARGET_FILE:read_version_resource>
                     $<TARGET_FILE:portals_plugin> ${PROJECT_VERSION})
    # The checker for players on a clean, a flagged and a missing folder: exit status 0, 1, 2.
    add_test(NAME wine.checker_exit_status
             COMMAND sh ${CMAKE_SOURCE_DIR}/tests/windows/checker_exit_status.sh ${PORTALS_WINE}
                     $<TARGET_FILE:portals_check_windows> ${PROJECT_VERSION})
    set_tests_properties(wine.version_resource wine.checker_exit_status PROPERTIES
                         ENVIRONMENT "${wineEnvironment}" FIXTURES_REQUIRED wine LABELS wine
                         TIMEOUT 120)
    # Wine maps the drive Z: to the root of the host's file system.
    add_test(NAME wine.section-reads
             COMMAND ${PORTALS_WINE} $<TARGET_FILE:section_reads>
                     Z:${CMAKE_SOURCE_DIR}/tests/ini_corpus/cases.txt)
    set_tests_properties(wine.section-reads PROPERTIES
                         ENVIRONMENT "${wineEnvironment}" FIXTURES_REQUIRED wine LABELS wine
                         TIMEOUT 300)
    # The measurements, on a small folder: they build, run and find what they expect.
    foreach(measurement IN ITEMS reload frame)
        add_test(NAME wine.measure-${measurement}
                 COMMAND ${PORTALS_WINE} $<TARGET_FILE:portals_wine_${measurement}> --smoke)
        set_tests_properties(wine.measure-${measurement} PROPERTIES
                             ENVIRONMENT "${wineEnvironment}" FIXTURES_REQUIRED wine
                             RESOURCE_LOCK wine_keyboard LABELS wine TIMEOUT 120)
    endforeach()
    # A link planted in the folder needs the host's own ln: a script prepares the folder.
    add_test(NAME wine.save-over-link
             COMMAND sh ${CMAKE_SOURCE_DIR}/tools/wine-planted-link.sh ${PORTALS_WINE}
                     $<TARGET_FILE:portals_wine_runner> ${CMAKE_BINARY_DIR}/wine-planted-link)
    set_tests_properties(wine.save-over-link PROPERTIES
                         ENVIRONMENT "${wineEnvironment}" FIXTURES_REQUIRED wine
                         RESOURCE_LOCK wine_keyboard LABELS wine TIMEOUT 120)
    # Links planted at the log's names, again made by the host's own ln in a script.
    add_test(NAME wine.log-links
             COMMAND sh ${CMAKE_SOURCE_DIR}/tools/wine-log-links.sh ${PORTALS_WINE}
                     $<TARGET_FILE:portals_wine_runner> ${CMAKE_BINARY_DIR}/wine-log-links)
    set_tests_properties(wine.log-links PROPERTIES
                         ENVIRONMENT "${wineEnvironment}" FIXTURES_REQUIRED wine
                         RESOURCE_LOCK wine_keyboard LABELS wine TIMEOUT 120)
    # A disk that is full: a 16 KB tmpfs, mounted by a script (as root; skipped elsewhere).
    add_test(NAME wine.save-full-disk
             COMMAND sh ${CMAKE_SOURCE_DIR}/tools/wine-full-disk.sh ${PORTALS_WINE}
                     $<TARGET_FILE:portals_wine_runner> ${CMAKE_BINARY_DIR}/wine-full-disk)
    set_tests_properties(wine.save-full-disk PROPERTIES
                         ENVIRONMENT "${wineEnvironment}" FIXTURES_REQUIRED wine
                         RESOURCE_LOCK wine_keyboard LABELS wine TIMEOUT 120
                         SKIP_RETURN_CODE 77)
else()
    # Wine runs the tests alone: a build for the players' zip needs none, and says so quietly.
    message(STATUS "wine not found: the Windows scenarios are not registered")
endif()

# --- Release for players --------------------------------------------------------------------------
# The guide and the Portals folder's text file carry the version; the zip's name too.
configure_file(${CMAKE_SOURCE_DIR}/release/README-players.txt.in
               ${PORTALS_GENERATED_DIR}/README-players.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/release/Portals/about-portal-files.txt.in
               ${PORTALS_GENERATED_DIR}/about-portal-files.txt @ONLY NEWLINE_STYLE CRLF)
set(releaseName Portals-${PROJECT_VERSION})
set(releaseStage ${CMAKE_BINARY_DIR}/release/${releaseName})
set(releaseZip ${CMAKE_SOURCE_DIR}/dist/${releaseName}.zip)
set(releaseFiles Portals.asi Portals.ini portals-check.exe check-portals.cmd
    Portals/about-portal-files.txt README-players.txt)
add_custom_target(release-zip
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${releaseStage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${releaseStage}/Portals ${CMAKE_SOURCE_DIR}/dist
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:portals_plugin> ${releaseStage}/Portals.asi
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:portals_check_windows>
            ${releaseStage}/portals-check.exe
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/release/check-portals.cmd
            ${releaseStage}/check-portals.cmd
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/release/Portals.ini
            ${releaseStage}/Portals.ini
    COMMAND ${CMAKE_COMMAND} -E copy ${PORTALS_GENERATED_DIR}/about-portal-files.txt
            ${releaseStage}/Portals/about-portal-files.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${PORTALS_GENERATED_DIR}/README-players.txt
            ${releaseStage}/README-players.txt
    COMMAND ${CMAKE_COMMAND} -E rm -f ${releaseZip}
    COMMAND ${CMAKE_COMMAND} -E chdir ${releaseStage} ${CMAKE_COMMAND} -E tar cf ${releaseZip}
            --format=zip ${releaseFiles}
    DEPENDS portals_plugin portals_check_windows
    COMMENT "dist/${releaseName}.zip"
    VERBATIM)
