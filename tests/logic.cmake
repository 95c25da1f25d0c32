# logic tests
