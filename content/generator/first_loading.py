"""The app's first scene: the managers that outlive every later load (the progress store, the ad
managers and the networks' managers) and the first-loading screen, whose bar leads to the menu."""
from scene_json import label, rect


def ad_managers():
    """The primary ad manager with the app-open tiers beside it on the object that survives, its reward
    notice and no-internet notice; the mediation and third networks' managers."""
    units = {
        "ADMOB_BANNER_AD_ID_Top": "citydrive/banner-top", "ADMOB_MEDIUMBANNER_AD_ID": "citydrive/mrec",
        "Appopen_Allow": True, "ADMOB_APP_OPEN_AD_ID": "citydrive/app-open",
        "Int_Allow": True, "ADMOB_INTERTITIAL_AD_ID": "citydrive/interstitial",
        "Rew_Allow": True, "ADMOB_REWARDED_AD_ID": "citydrive/rewarded"}
    notice = {"id": "rewardNotice", "name": "RewardNotice", "active": False,
              "components": [{"type": "Canvas", "fields": {"sortingOrder": 50}}],
              "children": [{"id": "rewardBox", "name": "Box", "components": [
                  rect((900, 140), (0, 200)), {"type": "Image", "fields": {"color": "#101820e8", "sprite": "Rounded"}}],
                  "children": [label("rewardText", "Text", "", (880, 120), font=40, color="#f2c14e")]}]}
    offline = {"id": "noInternet", "name": "NoInternet", "active": False,
               "components": [{"type": "Canvas", "fields": {"sortingOrder": 50}}],
               "children": [label("noInternetText", "Text", "No internet connection", (900, 100), (0, 300), font=40,
                                  color="#ff8080")]}
    return [
        {"id": "adManagers", "name": "AdManagers", "components": [
            {"type": "AdmobAdsManager", "fields": {
                "_Reward_Timer": 2, "_Reward_On": "rewardNotice", "_Reward_Text": "rewardText",
                "_Internet": "noInternet", "AndroidAdmob_ID": units}},
            {"type": "AppOpenManager", "fields": {
                "ADMOB_AppOpen_ID": ["citydrive/app-open-high", "citydrive/app-open-medium", "citydrive/app-open-low"],
                "AppOpen_Load": 60}}],
         "children": [notice, offline]},
        {"id": "nova", "name": "Nova_Ads_Manager", "components": [{"type": "Nova_Ads_Manager", "fields": {
            "Android": "5150001", "andIID": "Interstitial_Android", "andRID": "Rewarded_Android"}}]},
        {"id": "max", "name": "MaxAdsManager", "components": [{"type": "MaxAdsManager", "fields": {
            "SdkKey": "citydrive-sdk-key", "InterID": "citydrive/max-interstitial", "RewardedID": "citydrive/max-rewarded"}}]},
    ]


def loading_screen():
    """The splash and the bar: the bar passes its end after 84 frames and the menu loads 2 s later."""
    return {
        "id": "canvas", "name": "Canvas", "layer": 5,
        "components": [{"type": "Canvas", "fields": {"referenceResolution": [1920, 1080]}}],
        "children": [
            {"id": "backdrop", "name": "Backdrop",
             "components": [rect((1920, 1080)), {"type": "Image", "fields": {"color": "#16202c"}}]},
            {"id": "firstLoading", "name": "FirstLoading", "components": [rect((1920, 1080)), {"type": "FirstLoading", "fields": {
                "SceneName": "MainMenu", "slider": "bar", "EndValue": 100, "Speed": 20, "PrecentageShow": "percent",
                "PrivacyObj": "privacy", "startimage": "splash", "LoadingSound": "loadingSound"}}],
             "children": [
                 {"id": "splash", "name": "Splash", "active": False, "components": [rect((1920, 1080))], "children": [
                     {"id": "logoRoad", "name": "Road", "components": [
                         rect((900, 24), (0, 40)), {"type": "Image", "fields": {"color": "#f2c14e"}}]},
                     label("title", "Title", "CITY DRIVE", (1200, 180), (0, 160), font=140, color="#ffffff"),
                     label("tagline", "Tagline", "Walk, drive and park around town", (1200, 60), (0, -20), font=40,
                           color="#b8c4d4")]},
                 {"id": "bar", "name": "Bar", "components": [
                     rect((1000, 36), (0, -260)), {"type": "Slider", "fields": {"maxValue": 100}}]},
                 label("loadingText", "Loading", "Loading...", (600, 60), (0, -200), font=40, color="#d8e0ea"),
                 label("percent", "Percent", "", (300, 60), (0, -320), font=36, color="#f2c14e"),
                 {"id": "privacy", "name": "Privacy", "active": False},
                 {"id": "loadingSound", "name": "LoadingSound", "components": [
                     {"type": "AudioSource", "enabled": False, "fields": {"clip": "Loading", "playOnAwake": False}}]}]}]}


def scene():
    return {"objects": [
        {"id": "gameManager", "name": "GameManager", "components": [{"type": "GameManager"}]},
        *ad_managers(),
        {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "components": [
            {"type": "Camera"}]},
        loading_screen()]}
