# Common options every target of ours links.
add_library(stellwick_options INTERFACE)
target_compile_options(stellwick_options INTERFACE
  -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
target_compile_definitions(stellwick_options INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
  QT_NO_CAST_FROM_BYTEARRAY QT_USE_QSTRINGBUILDER QT_NO_KEYWORDS
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
target_compile_options(stellwick_options INTERFACE -fcoroutines)
if(STELLWICK_SANITIZE)
  target_compile_options(stellwick_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(stellwick_options INTERFACE -fsanitize=address,undefined)
endif()

# Qt and standard headers precompiled once per target.
function(stellwick_pch target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QtCore>
    <QtNetwork/QtNetwork>
    <nlohmann/json.hpp>
    <QCoro/QCoroTask>
    <memory> <optional> <vector> <functional> <variant>)
endfunction()

function(stellwick_pch_widgets target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QtCore>
    <QtGui/QtGui>
    <QtWidgets/QtWidgets>
    <nlohmann/json.hpp>
    <QCoro/QCoroTask>
    <memory> <optional> <vector> <functional> <variant>)
endfunction()

# Sources of a folder list, picked up as files are added.
function(stellwick_glob out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
