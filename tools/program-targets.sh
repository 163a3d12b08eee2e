# What ./run.sh builds and ./test.sh builds first: the program, its default
# database and the command-line tools the README uses.
program_targets="sorel sorel_default_database sorel_testpeer_tool sorel_catalogue plan-bench"
