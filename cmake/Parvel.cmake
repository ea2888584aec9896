# parvel_folder(<folder> [DEPENDS <libs>...] [WINDOWS <names>...])
# Builds parvel_<folder> from the plain sources of the calling folder. The
# window sources, named in WINDOWS by file name without extension (the .cpp
# and the .h of that name, whichever exist), join parvel_windows instead.
function(parvel_folder folder)
  cmake_parse_arguments(PF "" "" "DEPENDS;WINDOWS" ${ARGN})
  set(windows)
  foreach(n ${PF_WINDOWS})
    set(found FALSE)
    foreach(ext cpp h)
      if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${n}.${ext})
        list(APPEND windows ${CMAKE_CURRENT_SOURCE_DIR}/${n}.${ext})
        set(found TRUE)
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "src/${folder}: window source '${n}' not found")
    endif()
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(plain ${sources})
  foreach(s ${sources})
    get_filename_component(n ${s} NAME)
    if(n MATCHES "^frm" AND NOT s IN_LIST windows)
      message(FATAL_ERROR "src/${folder}: ${n} is a window; name it in the WINDOWS list")
    endif()
  endforeach()
  if(windows)
    list(REMOVE_ITEM plain ${windows})
    target_sources(parvel_windows PRIVATE ${windows})
  endif()
  add_library(parvel_${folder} ${PARVEL_TIPO_BIBLIOTECA} ${plain})
  target_include_directories(parvel_${folder} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(parvel_${folder} PUBLIC ${PF_DEPENDS})
endfunction()

# parvel_codigo_de_prueba(<target>)
# Test code is built for compile time, not speed: unoptimised, with line
# tables only under the sanitizers. The program's own libraries keep the
# build type's flags.
function(parvel_codigo_de_prueba target)
  if(PARVEL_SANITIZE)
    target_compile_options(${target} PRIVATE -O0 -g1)
  else()
    target_compile_options(${target} PRIVATE -O0 -g0)
  endif()
endfunction()

# parvel_cabeceras_de_prueba(<program> VENTANAS|PLANO)
# The headers nearly every test source reads (GoogleTest, Qt's core classes
# and, for the programs that show windows, its widgets), precompiled once
# for all the test programs of a kind by a target of their own that has
# their flags and the least of their usage requirements: a macro defined
# when the header was made must be defined where it is used.
set(PARVEL_CABECERAS_PRUEBA
  <gtest/gtest.h> <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QImage>
  <QList> <QMap> <QRegularExpression> <QSet> <QString> <QStringList> <QTemporaryDir> <QVariant>
  <functional> <memory> <stdexcept> <vector>)
set(PARVEL_CABECERAS_VENTANAS
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QFrame> <QGroupBox> <QLabel> <QLineEdit>
  <QListWidget> <QPushButton> <QRadioButton> <QTabBar> <QTimer> <QToolButton> <QTreeWidget> <QWidget>)
function(parvel_cabeceras_de_prueba programa clase)
  if(NOT PARVEL_PCH)
    return()
  endif()
  set(donante parvel_pch_${clase})
  if(NOT TARGET ${donante})
    set(vacio ${CMAKE_BINARY_DIR}/pch/${donante}.cpp)
    if(NOT EXISTS ${vacio})
      file(WRITE ${vacio} "")
    endif()
    add_library(${donante} OBJECT ${vacio})
    parvel_codigo_de_prueba(${donante})
    set_target_properties(${donante} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF)
    if(clase STREQUAL "VENTANAS")
      target_link_libraries(${donante} PRIVATE parvel_testventanas)
      target_precompile_headers(${donante} PRIVATE ${PARVEL_CABECERAS_PRUEBA} ${PARVEL_CABECERAS_VENTANAS})
    else()
      target_link_libraries(${donante} PRIVATE parvel_testmain)
      target_precompile_headers(${donante} PRIVATE ${PARVEL_CABECERAS_PRUEBA})
    endif()
  endif()
  target_precompile_headers(${programa} REUSE_FROM ${donante})
endfunction()

# parvel_test(<folder> [VENTANAS | WIDGETS] [NAME <program>]
#             [SOURCES <files>...] [DEPENDS <libs>...])
# One test program from the given sources (every .cpp of the calling folder
# when none are given), named test_<folder> unless NAME says otherwise. A
# program of plain code links parvel_testmain (a QGuiApplication, no
# widgets); one that drives windows says VENTANAS and links
# parvel_testventanas (a QApplication) and the windows library. WIDGETS
# gives the QApplication without the windows library, for the platform's
# own dialog services.
function(parvel_test folder)
  cmake_parse_arguments(PT "VENTANAS;WIDGETS" "NAME" "SOURCES;DEPENDS" ${ARGN})
  if(PT_SOURCES)
    set(sources ${PT_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT PT_NAME)
    set(PT_NAME test_${folder})
  endif()
  add_executable(${PT_NAME} ${sources})
  parvel_codigo_de_prueba(${PT_NAME})
  if(PT_VENTANAS)
    target_link_libraries(${PT_NAME} PRIVATE parvel_testventanas parvel_windows ${PT_DEPENDS})
    parvel_cabeceras_de_prueba(${PT_NAME} VENTANAS)
  elseif(PT_WIDGETS)
    target_link_libraries(${PT_NAME} PRIVATE parvel_testventanas ${PT_DEPENDS})
    parvel_cabeceras_de_prueba(${PT_NAME} VENTANAS)
  else()
    target_link_libraries(${PT_NAME} PRIVATE parvel_testmain ${PT_DEPENDS})
    parvel_cabeceras_de_prueba(${PT_NAME} PLANO)
  endif()
  # One test run per program: its cases run in one process, as GoogleTest
  # runs them; a failing case is named in the program's output. A process
  # per case spent most of the suite's time starting Qt and the libraries.
  add_test(NAME ${PT_NAME} COMMAND ${PT_NAME} --gtest_brief=1)
  set_tests_properties(${PT_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    ENVIRONMENT_MODIFICATION "PARVEL_SHARE_DIR=set:${PARVEL_SHARE_DIR}")
  parvel_casa_propia(${PT_NAME})
endfunction()

# parvel_casa_propia(<test>)
# The test runs with a home, configuration, data and cache folder of its
# own under the build folder: nothing it starts reads or writes the user's.
function(parvel_casa_propia prueba)
  set(casa ${CMAKE_BINARY_DIR}/casas/${prueba})
  file(MAKE_DIRECTORY ${casa}/.config ${casa}/.local/share ${casa}/.cache)
  set_property(TEST ${prueba} APPEND PROPERTY ENVIRONMENT_MODIFICATION
    "HOME=set:${casa}" "XDG_CONFIG_HOME=set:${casa}/.config"
    "XDG_DATA_HOME=set:${casa}/.local/share" "XDG_CACHE_HOME=set:${casa}/.cache"
    "PARVEL_SETTINGS_DIR=unset:")
endfunction()

# parvel_tests(<folder> [DEPENDS <libs>...] [VENTANAS <files>...]
#              [DEPENDS_VENTANAS <libs>...])
# The test programs of a folder: test_<folder> of plain code from every .cpp
# not named in VENTANAS, and test_<folder>_ventanas from those named there,
# which drive windows and widgets (linking DEPENDS and DEPENDS_VENTANAS).
function(parvel_tests folder)
  cmake_parse_arguments(PTS "" "" "DEPENDS;VENTANAS;DEPENDS_VENTANAS" ${ARGN})
  file(GLOB todas CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(ventanas ${PTS_VENTANAS})
  list(TRANSFORM ventanas PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set(planas ${todas})
  if(ventanas)
    list(REMOVE_ITEM planas ${ventanas})
  endif()
  parvel_test(${folder} SOURCES ${planas} DEPENDS ${PTS_DEPENDS})
  if(ventanas)
    parvel_test(${folder} VENTANAS NAME test_${folder}_ventanas SOURCES ${ventanas}
                DEPENDS ${PTS_DEPENDS} ${PTS_DEPENDS_VENTANAS})
  endif()
endfunction()

# parvel_comprueba_sin_widgets(<libs>...)
# The plain libraries hand no widget module to their users: configuring stops
# when the usage requirements of one of them (its public link closure) hold
# Qt Widgets, Print Support or Charts, or when a source that includes
# <QWidget> compiles against the Qt modules of those requirements. A source
# that includes <QImage> must compile against the same, so the check cannot
# pass because the compiler itself fails.
function(parvel_comprueba_sin_widgets)
  set(prohibidos Qt6::Widgets Qt6::PrintSupport Qt6::Charts)
  set(qt)
  foreach(lib ${ARGN})
    set(vistos)
    set(pendientes ${lib})
    while(pendientes)
      list(POP_FRONT pendientes t)
      if(t IN_LIST vistos OR NOT TARGET ${t})
        continue()
      endif()
      list(APPEND vistos ${t})
      if(t IN_LIST prohibidos)
        message(FATAL_ERROR "${lib} hands ${t} to its users: a plain library links widgets privately or not at all")
      endif()
      get_target_property(importado ${t} IMPORTED)
      if(importado)
        list(APPEND qt ${t})
      endif()
      get_target_property(uso ${t} INTERFACE_LINK_LIBRARIES)
      foreach(u ${uso})
        # A private dependency of a static library is handed on for linking
        # only; it gives no headers.
        if(u AND NOT u MATCHES "^\\$<LINK_ONLY:")
          list(APPEND pendientes ${u})
        endif()
      endforeach()
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES qt)
  set(dir ${CMAKE_BINARY_DIR}/comprueba_sin_widgets)
  file(WRITE ${dir}/con_widget.cpp "#include <QWidget>\nint main() { QWidget *w = nullptr; return w != nullptr; }\n")
  file(WRITE ${dir}/con_imagen.cpp "#include <QImage>\nint main() { QImage i(1, 1, QImage::Format_RGB32); return i.isNull(); }\n")
  foreach(caso imagen widget)
    try_compile(compila_${caso} ${dir}/${caso} SOURCES ${dir}/con_${caso}.cpp
      LINK_LIBRARIES ${qt}
      CMAKE_FLAGS -DCMAKE_POSITION_INDEPENDENT_CODE=ON
      CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON
      NO_CACHE
      OUTPUT_VARIABLE salida_${caso})
  endforeach()
  if(NOT compila_imagen)
    message(FATAL_ERROR "The widget check of the plain libraries cannot run: a Qt Gui source does not compile against ${qt}:\n${salida_imagen}")
  endif()
  if(compila_widget)
    message(FATAL_ERROR "A source that includes <QWidget> compiles against the plain libraries' Qt modules (${qt}): a plain library hands widgets to its users")
  endif()
  message(STATUS "Plain libraries without widgets: ${ARGN}")
endfunction()

# parvel_comprueba_orden(<folders>...)
# Folders come lowest subsystem first, and each folder's plain library
# (parvel_<folder>) uses only lower ones: configuring stops when its link
# closure holds the library of the same or a later folder, or when one of
# its sources includes a header of a later folder ("folder/name.h").
# Windows join parvel_windows, above every folder, and are not checked.
function(parvel_comprueba_orden)
  set(carpetas ${ARGN})
  set(fallos)
  foreach(carpeta ${carpetas})
    set(lib parvel_${carpeta})
    if(NOT TARGET ${lib})
      continue()
    endif()
    list(FIND carpetas ${carpeta} nivel)
    set(vistos)
    set(pendientes ${lib})
    while(pendientes)
      list(POP_FRONT pendientes t)
      if(t MATCHES "^\\$<LINK_ONLY:(.+)>$")
        set(t ${CMAKE_MATCH_1})
      endif()
      if(t IN_LIST vistos OR NOT TARGET ${t})
        continue()
      endif()
      list(APPEND vistos ${t})
      if(NOT t STREQUAL lib AND t MATCHES "^parvel_(.+)$")
        list(FIND carpetas ${CMAKE_MATCH_1} otro)
        if(otro GREATER nivel)
          list(APPEND fallos "${lib} depends on ${t}, a later folder")
        endif()
      endif()
      get_target_property(tipo ${t} TYPE)
      set(props INTERFACE_LINK_LIBRARIES)
      if(NOT tipo STREQUAL "INTERFACE_LIBRARY")
        list(APPEND props LINK_LIBRARIES)
      endif()
      foreach(p ${props})
        get_target_property(uso ${t} ${p})
        if(uso)
          list(APPEND pendientes ${uso})
        endif()
      endforeach()
    endwhile()

    get_target_property(fuentes ${lib} SOURCES)
    if(NOT fuentes)
      continue()
    endif()
    get_target_property(dir ${lib} SOURCE_DIR)
    foreach(f ${fuentes})
      if(NOT f MATCHES "\\.(cpp|h)$")
        continue()
      endif()
      if(NOT IS_ABSOLUTE ${f})
        set(f ${dir}/${f})
      endif()
      file(STRINGS ${f} inclusiones REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
      foreach(linea ${inclusiones})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z]+)/.*$" "\\1" destino "${linea}")
        list(FIND carpetas ${destino} otro)
        if(otro GREATER nivel)
          file(RELATIVE_PATH n ${CMAKE_SOURCE_DIR} ${f})
          list(APPEND fallos "${n} includes ${destino}/, a later folder")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(fallos)
    list(JOIN fallos "\n  " texto)
    message(FATAL_ERROR "A plain library uses a later subsystem (folders lowest first: ${carpetas}):\n  ${texto}")
  endif()
  message(STATUS "Folder order holds: ${carpetas}")
endfunction()

# parvel_unidades(<dir>)
# The unity units of every target made in <dir> and below: cmake/unidades.py
# groups each target's sources so that no source shares a unit with one
# whose file-scope names (anonymous namespace, statics, macros,
# using-directives) it could take for its own; the rest are compiled alone.
function(parvel_fuentes_unidad dir salida)
  set(lista "")
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(tipo ${t} TYPE)
    if(tipo STREQUAL "INTERFACE_LIBRARY" OR tipo STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(fuentes ${t} SOURCES)
    get_target_property(dir_t ${t} SOURCE_DIR)
    foreach(f ${fuentes})
      if(f MATCHES "\\.cpp$" AND NOT f MATCHES "^\\$<")
        if(NOT IS_ABSOLUTE ${f})
          set(f ${dir_t}/${f})
        endif()
        string(APPEND lista "${t}\t${f}\n")
      endif()
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    parvel_fuentes_unidad(${d} sub)
    string(APPEND lista "${sub}")
  endforeach()
  set(${salida} "${lista}" PARENT_SCOPE)
endfunction()

function(parvel_unidades dir)
  parvel_fuentes_unidad(${dir} lista)
  # The system's headers, read for the names they may declare globally.
  set(sistema ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
  foreach(t Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Charts Qt6::Network Qt6::Test GTest::gtest)
    if(TARGET ${t})
      get_target_property(dirs ${t} INTERFACE_INCLUDE_DIRECTORIES)
      foreach(d ${dirs})
        if(NOT d MATCHES "\\$<")
          list(APPEND sistema ${d})
        endif()
      endforeach()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES sistema)
  set(entrada ${CMAKE_BINARY_DIR}/unidades.txt)
  file(WRITE ${entrada} "${lista}")
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/unidades.py
            ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests/common -- ${sistema}
    INPUT_FILE ${entrada} OUTPUT_VARIABLE grupos RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake/unidades.py failed")
  endif()
  string(REPLACE "\n" ";" grupos "${grupos}")
  set(hechos "")
  foreach(linea ${grupos})
    if(linea MATCHES "^([^ ]+) ([0-9]+) (.+)$")
      set(t ${CMAKE_MATCH_1})
      if(NOT t IN_LIST hechos)
        set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
        list(APPEND hechos ${t})
      endif()
      set_source_files_properties(${CMAKE_MATCH_3} TARGET_DIRECTORY ${t}
        PROPERTIES UNITY_GROUP ${t}_${CMAKE_MATCH_2})
    endif()
  endforeach()
endfunction()
