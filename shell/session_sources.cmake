# The desktop file, the program runner, system files, screen modes and the small views.
list(APPEND SHELL_SESSION_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/desktop_file.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/program_runner.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/screen_modes.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/session_views.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/session_wiring.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/system_files.cpp
)
