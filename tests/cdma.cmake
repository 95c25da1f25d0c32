# cdma tests
