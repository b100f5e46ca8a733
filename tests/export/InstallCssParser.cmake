# npm ci of the CSS parser into the build folder, from the committed lock file.
if(NOT NPM)
  message(FATAL_ERROR "npm is missing: install the Debian packages nodejs and npm (scripts/packages.txt)")
endif()
file(MAKE_DIRECTORY ${TARGET})
file(COPY ${SOURCE}/package.json ${SOURCE}/package-lock.json ${SOURCE}/read_css.js DESTINATION ${TARGET})
execute_process(COMMAND ${NPM} ci --no-audit --no-fund --loglevel=error
  WORKING_DIRECTORY ${TARGET} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "npm ci of the CSS parser failed (${result}): is the npm registry reachable?")
endif()
