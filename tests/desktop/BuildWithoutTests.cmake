# A package build: the source tree configured with -DBUILD_TESTING=OFF in a
# clean folder, built and installed. GoogleTest and Google Benchmark are
# refused outright (looking for them fails the configuration), and no test
# tool may be looked for.
#   -DSOURCE=  the source tree   -DFOLDER=  the clean folder
#   -DGENERATOR=  -DJOBS=
file(REMOVE_RECURSE ${FOLDER})

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${output}")
  endif()
endfunction()

run("configuring with BUILD_TESTING=OFF"
  ${CMAKE_COMMAND} -S ${SOURCE} -B ${FOLDER} -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)

# What the tests look for, by the names their find_program and find_path
# calls keep in the cache.
file(STRINGS ${FOLDER}/CMakeCache.txt cache REGEX "^[A-Za-z_]+:")
foreach(tool NODE CSS_TREE_DIR MINGW_CC DESKTOP_FILE_VALIDATE APPSTREAMCLI UPDATE_MIME_DATABASE
             UPDATE_DESKTOP_DATABASE MAN GTest_DIR GTEST_INCLUDE_DIR benchmark_DIR)
  foreach(line IN LISTS cache)
    if(line MATCHES "^${tool}:")
      message(FATAL_ERROR "BUILD_TESTING=OFF still looks for ${tool}: ${line}")
    endif()
  endforeach()
endforeach()

run("building with BUILD_TESTING=OFF" ${CMAKE_COMMAND} --build ${FOLDER} -j ${JOBS})
foreach(file app/framlet desktop/org.framlet.Framlet.desktop desktop/icons/22x22/org.framlet.Framlet.png)
  if(NOT EXISTS ${FOLDER}/${file})
    message(FATAL_ERROR "the build with BUILD_TESTING=OFF made no ${file}")
  endif()
endforeach()
file(GLOB_RECURSE test_programs ${FOLDER}/*_test ${FOLDER}/framlet_bench)
if(test_programs)
  message(FATAL_ERROR "BUILD_TESTING=OFF still built tests: ${test_programs}")
endif()

run("installing the build with BUILD_TESTING=OFF" ${CMAKE_COMMAND} --install ${FOLDER} --prefix ${FOLDER}/root)
foreach(file bin/framlet share/man/man1/framlet.1 share/licenses/framlet/LICENSE
             share/metainfo/org.framlet.Framlet.metainfo.xml)
  if(NOT EXISTS ${FOLDER}/root/${file})
    message(FATAL_ERROR "the install of the build with BUILD_TESTING=OFF has no ${file}")
  endif()
endforeach()
file(REMOVE_RECURSE ${FOLDER})
