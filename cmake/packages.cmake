# The release package of this platform, built from the ready-to-run folder into
# packages/ of the build (scripts/package.sh builds both), and its tests.
set(PACKAGE_DIR ${CMAKE_BINARY_DIR}/packages)
if(WIN32)
  set(PACKAGE_SCRIPT ${CMAKE_SOURCE_DIR}/packaging/windows/make-zip.sh)
  set(PACKAGE_EXTRA ${PROGRAM_DEBUG_FILE})
  set(PACKAGE_TEST zip)
else()
  set(PACKAGE_SCRIPT ${CMAKE_SOURCE_DIR}/packaging/linux/make-deb.sh)
  set(PACKAGE_EXTRA)
  set(PACKAGE_TEST deb)
endif()
set(PACKAGE_COMMAND bash ${PACKAGE_SCRIPT} ${RELEASE_FACTS_OPTIONS} ${STAGE_DIR} ${PACKAGE_DIR} ${PROJECT_VERSION}
                    ${PACKAGE_EXTRA})
add_custom_target(release_package COMMAND ${PACKAGE_COMMAND} COMMENT "Building the release package")
add_dependencies(release_package HT40QUpdater CheckPidVid stage_files help_document)
if(NOT UPDATER_TESTS)
  return()
endif()

# The packages are built once, into packages/ of the build, for the tests that
# read them: from the ready-to-run folder as it is, since building the target
# would stage the skin again under the scenarios that copy it meanwhile.
add_test(NAME package_build COMMAND ${PACKAGE_COMMAND})
set_tests_properties(package_build PROPERTIES TIMEOUT 300 FIXTURES_SETUP release_packages COST 100)

add_test(NAME package_${PACKAGE_TEST}
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/${PACKAGE_TEST}.sh ${STAGE_DIR} ${PROJECT_VERSION} ${PACKAGE_EXTRA}
          ${PACKAGE_DIR} ${RELEASE_FACTS_OPTIONS})
set_tests_properties(package_${PACKAGE_TEST} PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED release_packages COST 50)
# A second build of the program from a copy of the clone: slow, but the only
# proof that no path of the builder's folder reaches the package.
add_test(NAME package_${PACKAGE_TEST}_other_folder
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/other_folder.sh $<IF:$<BOOL:${WIN32}>,windows,linux> ${CMAKE_BINARY_DIR})
set_tests_properties(package_${PACKAGE_TEST}_other_folder PROPERTIES TIMEOUT 1800 PROCESSORS 2
                     FIXTURES_REQUIRED release_packages COST 80)
# The maker's release facts: refused while unset, shown as set, marked in a draft.
add_test(NAME package_release_facts
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/release_facts.sh ${PACKAGE_TEST} ${STAGE_DIR} ${PROJECT_VERSION}
          ${PACKAGE_EXTRA})
set_tests_properties(package_release_facts PROPERTIES TIMEOUT 300 COST 30)
# The release preset configures without the tests' frameworks and tools, and
# refuses without the maker's release facts; configures only, in seconds.
add_test(NAME package_release_configure
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/release_configure.sh ${CMAKE_COMMAND}
          $<IF:$<BOOL:${WIN32}>,windows-release,linux-release>)
set_tests_properties(package_release_configure PROPERTIES TIMEOUT 300 COST 20)
if(WIN32)
  add_test(NAME package_zip_signing
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/signing.sh ${STAGE_DIR} ${PROJECT_VERSION} ${PROGRAM_DEBUG_FILE}
            ${RELEASE_FACTS_OPTIONS})
else()
  add_test(NAME help_document
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/help_document.sh ${STAGE_DIR}/Help/Help.pdf ${PROJECT_VERSION})
  add_test(NAME package_udev_rule
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/udev_rule.sh ${CMAKE_SOURCE_DIR}/packaging/linux/70-ht40q-updater.rules)
  add_test(NAME package_deb_install
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/deb_install.sh ${PROJECT_VERSION} ${PACKAGE_DIR})
  set_tests_properties(package_deb_install PROPERTIES FIXTURES_REQUIRED release_packages)
  add_test(NAME package_maintainer_scripts
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/maintainer_scripts.sh ${CMAKE_SOURCE_DIR}/packaging/linux)
endif()
