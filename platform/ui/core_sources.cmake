# The framework core: views, groups, windows, desktop, event loop, menus, status line,
# message boxes, palettes, streams and the buffer pool.
list(APPEND UI_CORE_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/application.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/buffer_pool.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/command_set.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/core_types.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/desktop.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/frame.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/group.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/menu.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/message_box.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/menu_view.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/palette.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/scroll_bar.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/status_line.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/stream.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/view.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/window.cpp
)
