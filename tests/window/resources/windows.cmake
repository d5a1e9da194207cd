# The Windows program's resources and its package, checked once the
# program's target is there. Included by CMakeLists.txt in Windows builds.
