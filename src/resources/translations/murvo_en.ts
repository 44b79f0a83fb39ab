<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_TW">
<context>
    <name>Murvo</name>
    <message>
        <source>設定…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>正式郵件</source>
        <translation>Formal Email</translation>
    </message>
    <message>
        <source>商務信件格式</source>
        <translation>Business letter format</translation>
    </message>
    <message>
        <source>隨性聊天</source>
        <translation>Casual Chat</translation>
    </message>
    <message>
        <source>口語化輕鬆語氣</source>
        <translation>Relaxed, conversational tone</translation>
    </message>
    <message>
        <source>條列筆記</source>
        <translation>Bullet Notes</translation>
    </message>
    <message>
        <source>條列式重點整理</source>
        <translation>Key points as a list</translation>
    </message>
    <message>
        <source>Vibe Coding</source>
        <translation>Vibe Coding</translation>
    </message>
    <message>
        <source>對 AI 程式助理下指令</source>
        <translation>Instructions for AI coding assistants</translation>
    </message>
    <message>
        <source>翻譯為英文</source>
        <translation>Translate to English</translation>
    </message>
    <message>
        <source>自然流暢英文翻譯</source>
        <translation>Natural, fluent English</translation>
    </message>
    <message>
        <source>人名</source>
        <translation>People</translation>
    </message>
    <message>
        <source>品牌 / 產品</source>
        <translation>Brands / Products</translation>
    </message>
    <message>
        <source>客戶 / 廠商</source>
        <translation>Clients / Vendors</translation>
    </message>
    <message>
        <source>技術 / 專業</source>
        <translation>Tech / Expertise</translation>
    </message>
    <message>
        <source>地點</source>
        <translation>Places</translation>
    </message>
    <message>
        <source>專案</source>
        <translation>Projects</translation>
    </message>
    <message>
        <source>就緒</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>錄音中⋯</source>
        <translation>Recording…</translation>
    </message>
    <message>
        <source>輸入中⋯</source>
        <translation>Typing…</translation>
    </message>
    <message>
        <source>處理中⋯</source>
        <translation>Processing…</translation>
    </message>
    <message>
        <source>錯誤：</source>
        <translation>Error: </translation>
    </message>
    <message>
        <source>靜音輸入</source>
        <translation>Silent Input</translation>
    </message>
    <message>
        <source>打開 </source>
        <translation>Open </translation>
    </message>
    <message>
        <source>結束 </source>
        <translation>Quit </translation>
    </message>
    <message>
        <source>檢查更新…</source>
        <translation>Check for Updates…</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：</source>
        <translation>⚠️ Shortcut unavailable: </translation>
    </message>
    <message>
        <source>，前往處理</source>
        <translation> — fix it</translation>
    </message>
    <message>
        <source>麥克風</source>
        <translation>Microphone</translation>
    </message>
    <message>
        <source>錄音需要</source>
        <translation>needed to record</translation>
    </message>
    <message>
        <source>輔助使用</source>
        <translation>Accessibility</translation>
    </message>
    <message>
        <source>快捷鍵與文字插入需要</source>
        <translation>needed for the shortcut and text insertion</translation>
    </message>
    <message>
        <source>讀取輸入欄位與選取文字需要</source>
        <translation>needed to read text fields and selections</translation>
    </message>
    <message>
        <source>螢幕錄製</source>
        <translation>Screen Recording</translation>
    </message>
    <message>
        <source>螢幕上下文需要</source>
        <translation>needed for screen context</translation>
    </message>
    <message>
        <source>部分功能需要設定</source>
        <translation>Some features need setting up</translation>
    </message>
    <message>
        <source>前往設定</source>
        <translation>Open Settings</translation>
    </message>
    <message>
        <source>過去一年共 %1 字</source>
        <translation>%1 characters in the past year</translation>
    </message>
    <message>
        <source>字</source>
        <translation>characters</translation>
    </message>
    <message>
        <source>無使用</source>
        <translation>No activity</translation>
    </message>
    <message>
        <source>帳戶</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>帳號</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>尚未登入</source>
        <translation>Not signed in</translation>
    </message>
    <message>
        <source>已登入</source>
        <translation>Signed in</translation>
    </message>
    <message>
        <source>登入</source>
        <translation>Sign In</translation>
    </message>
    <message>
        <source>登出</source>
        <translation>Sign Out</translation>
    </message>
    <message>
        <source>Murvo 用戶</source>
        <translation>Murvo User</translation>
    </message>
    <message>
        <source>管理你的登入狀態</source>
        <translation>Manage how you are signed in</translation>
    </message>
    <message>
        <source>新版本 v%1 下載中…</source>
        <translation>Downloading v%1…</translation>
    </message>
    <message>
        <source>新版本下載中…</source>
        <translation>Downloading the new version…</translation>
    </message>
    <message>
        <source>↻ 重新啟動更新到 v%1</source>
        <translation>↻ Restart to Update to v%1</translation>
    </message>
    <message>
        <source>↻ 重新啟動以完成更新</source>
        <translation>↻ Restart to Finish Updating</translation>
    </message>
    <message>
        <source>重新啟動中…</source>
        <translation>Restarting…</translation>
    </message>
    <message>
        <source>正在檢查更新…</source>
        <translation>Checking for Updates…</translation>
    </message>
    <message>
        <source>更新已就緒</source>
        <translation>Update Ready</translation>
    </message>
    <message>
        <source>v%1 已準備好，重新啟動即可完成更新。</source>
        <translation>v%1 is ready. Restart to finish updating.</translation>
    </message>
    <message>
        <source>安裝沒有完成，請再試一次。</source>
        <translation>The installation did not finish. Please try again.</translation>
    </message>
    <message>
        <source>正在下載更新</source>
        <translation>Downloading Update</translation>
    </message>
    <message>
        <source>正在準備更新…</source>
        <translation>Preparing Update…</translation>
    </message>
    <message>
        <source>v%1 已準備好安裝，重新啟動即可完成。</source>
        <translation>v%1 is ready to install. Restart to finish.</translation>
    </message>
    <message>
        <source>已是最新版本</source>
        <translation>You&apos;re Up to Date</translation>
    </message>
    <message>
        <source>%1 %2 是目前最新的版本。</source>
        <translation>%1 %2 is the latest version.</translation>
    </message>
    <message>
        <source>無法檢查更新</source>
        <translation>Couldn&apos;t Check for Updates</translation>
    </message>
    <message>
        <source>無法完成更新</source>
        <translation>Couldn&apos;t Finish the Update</translation>
    </message>
    <message>
        <source>重新啟動</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>重試</source>
        <translation>Try Again</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>新版本 v%1 已就緒</source>
        <translation>Version v%1 Is Ready</translation>
    </message>
    <message>
        <source>新版本已就緒</source>
        <translation>New Version Ready</translation>
    </message>
    <message>
        <source>下載完成後，會在你離開電腦時自動重新啟動</source>
        <translation>Once downloaded, it restarts by itself while you&apos;re away</translation>
    </message>
    <message>
        <source>重新啟動即可完成更新，只需幾秒鐘</source>
        <translation>Restart to finish updating; it takes a few seconds</translation>
    </message>
    <message>
        <source>立即重新啟動</source>
        <translation>Restart Now</translation>
    </message>
    <message>
        <source>有新版本可用</source>
        <translation>A New Version Is Available</translation>
    </message>
    <message>
        <source>正在準備更新⋯</source>
        <translation>Preparing update⋯</translation>
    </message>
    <message>
        <source>新版本已準備好，重新啟動即可完成更新</source>
        <translation>The new version is ready. Restart to finish updating</translation>
    </message>
    <message>
        <source>目前版本 %1 已不再支援，請更新至 %2 以繼續使用 Murvo Voice。</source>
        <translation>Version %1 is no longer supported. Update to %2 to keep using Murvo Voice.</translation>
    </message>
    <message>
        <source>用戶</source>
        <translation>User</translation>
    </message>
    <message>
        <source>登入 / 註冊</source>
        <translation>Sign In / Sign Up</translation>
    </message>
    <message>
        <source>你的工具</source>
        <translation>Your tool</translation>
    </message>
    <message>
        <source>今天想做什麼？</source>
        <translation>What would you like to do today?</translation>
    </message>
    <message>
        <source>你說的需求，會出現在這裡。</source>
        <translation>What you ask for appears here.</translation>
    </message>
    <message>
        <source># 產品週會</source>
        <translation># product-weekly</translation>
    </message>
    <message>
        <source>小禾</source>
        <translation>Hana</translation>
    </message>
    <message>
        <source>明天的會議時間有變嗎？</source>
        <translation>Has tomorrow's meeting time changed?</translation>
    </message>
    <message>
        <source>我也想知道，要準備什麼資料？</source>
        <translation>Same question. What should we prepare?</translation>
    </message>
    <message>
        <source>傳訊息到 #產品週會</source>
        <translation>Message #product-weekly</translation>
    </message>
    <message>
        <source>呃明天三點那個會…改四點好了，然後報表記得帶</source>
        <translation>uh tomorrow's three o'clock meeting… make it four, and bring the report</translation>
    </message>
    <message>
        <source>明天下午三點的會議改到四點，記得帶第三季報表。</source>
        <translation>Tomorrow's 3 pm meeting moves to 4 pm. Please bring the Q3 report.</translation>
    </message>
    <message>
        <source>呃幫我做個作品集首頁…用 Next.js，然後簡潔一點</source>
        <translation>uh make me a portfolio home page… with Next.js, and keep it simple</translation>
    </message>
    <message>
        <source>幫我做一個作品集首頁，使用 Next.js，風格簡潔。</source>
        <translation>Build a portfolio home page with Next.js in a clean, simple style.</translation>
    </message>
    <message>
        <source>已插入</source>
        <translation>Inserted</translation>
    </message>
    <message>
        <source>潤飾中</source>
        <translation>Polishing</translation>
    </message>
    <message>
        <source>聆聽中</source>
        <translation>Listening</translation>
    </message>
    <message>
        <source>開啟權限後，在這裡試按。</source>
        <translation>Once access is on, try the key here.</translation>
    </message>
    <message>
        <source>已收到按鍵</source>
        <translation>Key received</translation>
    </message>
    <message>
        <source>按下新的快捷鍵，這裡會跟著變。</source>
        <translation>Press a new shortcut; it shows up here.</translation>
    </message>
    <message>
        <source>今天</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>昨天</source>
        <translation>Yesterday</translation>
    </message>
    <message>
        <source>%1秒・%2字</source>
        <translation>%1s · %2 chars</translation>
    </message>
    <message>
        <source>找不到「%1」</source>
        <translation>No Results for “%1”</translation>
    </message>
    <message>
        <source>快捷鍵防護</source>
        <translation>Hotkey Protection</translation>
    </message>
    <message>
        <source>安全輸入警示</source>
        <translation>Secure Input Alert</translation>
    </message>
    <message>
        <source>通知設定</source>
        <translation>Notification Settings</translation>
    </message>
    <message>
        <source>錄製快捷鍵</source>
        <translation>Record Shortcut</translation>
    </message>
    <message>
        <source>按一下開始、再按一下結束；按住說話，放開就出字</source>
        <translation>Press once to start and again to stop; or hold to talk and release to get the text</translation>
    </message>
    <message>
        <source>錄製中⋯</source>
        <translation>Recording⋯</translation>
    </message>
    <message>
        <source>早安</source>
        <translation>Good morning</translation>
    </message>
    <message>
        <source>午安</source>
        <translation>Good afternoon</translation>
    </message>
    <message>
        <source>晚安</source>
        <translation>Good evening</translation>
    </message>
    <message>
        <source>早安，%1</source>
        <translation>Good morning, %1</translation>
    </message>
    <message>
        <source>午安，%1</source>
        <translation>Good afternoon, %1</translation>
    </message>
    <message>
        <source>晚安，%1</source>
        <translation>Good evening, %1</translation>
    </message>
    <message>
        <source>按一下</source>
        <translation>Press</translation>
    </message>
    <message>
        <source>開始和停止口述，或按住說話、放開出字</source>
        <translation>to start and stop dictation, or hold to talk and release to insert</translation>
    </message>
    <message>
        <source>使用統計</source>
        <translation>Usage statistics</translation>
    </message>
    <message>
        <source>使用活動</source>
        <translation>Activity</translation>
    </message>
    <message>
        <source>總口述時間</source>
        <translation>Total dictation time</translation>
    </message>
    <message>
        <source>口述字數</source>
        <translation>Characters dictated</translation>
    </message>
    <message>
        <source>節省時間</source>
        <translation>Time saved</translation>
    </message>
    <message>
        <source>平均口述速度</source>
        <translation>Average speed</translation>
    </message>
    <message>
        <source>統計自 %1 起算</source>
        <translation>Counted since %1</translation>
    </message>
    <message>
        <source>選擇能夠捕捉您聲音的麥克風。如果音量條沒有移動，請嘗試其他麥克風。</source>
        <translation>Choose a microphone that picks up your voice. If the level bars do not move, try another microphone.</translation>
    </message>
    <message>
        <source>自動檢測</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>授予權限</source>
        <translation>Grant Access</translation>
    </message>
    <message>
        <source>傳送匿名使用資料</source>
        <translation>Send Anonymous Usage Data</translation>
    </message>
    <message>
        <source>預設開啟。啟動時與每天約一次，傳送隨機裝置碼與 App 版本給 </source>
        <translation>On by default. At launch and about once a day, sends a random device code and the app version to </translation>
    </message>
    <message>
        <source>，只用來計算安裝數；不含帳號、用量或口述內容。可隨時關閉。</source>
        <translation>, only to count installs; no account, usage or dictated content. You can turn it off at any time.</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>調整快捷鍵、麥克風與語音輸入的方式</source>
        <translation>Adjust the hotkey, the microphone and how voice input works</translation>
    </message>
    <message>
        <source>按鍵</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>錄音中切換模式快捷鍵</source>
        <translation>Mode Switch Keys While Recording</translation>
    </message>
    <message>
        <source>搭配數字鍵 1–9 切到對應模式，搭配 A 鍵回到自動配對</source>
        <translation>With 1–9 switches to that mode; with A goes back to automatic matching</translation>
    </message>
    <message>
        <source>語言與輸入</source>
        <translation>Language &amp; Input</translation>
    </message>
    <message>
        <source>辨識語言</source>
        <translation>Recognition Language</translation>
    </message>
    <message>
        <source>影響語音辨識與文字潤飾</source>
        <translation>Affects speech recognition and text polishing</translation>
    </message>
    <message>
        <source>選擇語音輸入使用的麥克風</source>
        <translation>Choose the microphone used for voice input</translation>
    </message>
    <message>
        <source>螢幕上下文</source>
        <translation>Screen Context</translation>
    </message>
    <message>
        <source>錄音時擷取螢幕文字，幫助 AI 理解你在討論什麼</source>
        <translation>Reads the text on screen while recording so the AI understands what you are talking about</translation>
    </message>
    <message>
        <source>麥克風待命</source>
        <translation>Microphone Standby</translation>
    </message>
    <message>
        <source>按快捷鍵前的聲音也收得到，第一個字不漏</source>
        <translation>Catches the sound before you press the hotkey, so no first word is lost</translation>
    </message>
    <message>
        <source>提示音效</source>
        <translation>Sound Effects</translation>
    </message>
    <message>
        <source>語音輸入開始和結束時播放提示音</source>
        <translation>Plays a sound when voice input starts and ends</translation>
    </message>
    <message>
        <source>語音輸入時系統音量</source>
        <translation>System Volume During Voice Input</translation>
    </message>
    <message>
        <source>主題</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>錄音膠囊</source>
        <translation>Recording Capsule</translation>
    </message>
    <message>
        <source>常駐顯示麥克風名稱</source>
        <translation>Always Show Microphone Name</translation>
    </message>
    <message>
        <source>錄音時在膠囊上方常駐顯示目前麥克風</source>
        <translation>Shows the current microphone above the capsule while recording</translation>
    </message>
    <message>
        <source>常駐顯示模式名稱</source>
        <translation>Always Show Mode Name</translation>
    </message>
    <message>
        <source>錄音時在膠囊上方常駐顯示目前模式，可點擊切換</source>
        <translation>Shows the current mode above the capsule while recording; click it to switch</translation>
    </message>
    <message>
        <source>系統</source>
        <translation>System</translation>
    </message>
    <message>
        <source>登入時啟動</source>
        <translation>Launch at Login</translation>
    </message>
    <message>
        <source>開機後自動在背景啟動 Murvo Voice</source>
        <translation>Starts Murvo Voice in the background after you log in</translation>
    </message>
    <message>
        <source>歷史紀錄</source>
        <translation>History</translation>
    </message>
    <message>
        <source>紀錄保存在本機</source>
        <translation>Records are kept on this computer</translation>
    </message>
    <message>
        <source>清除全部</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>搜尋紀錄…</source>
        <translation>Search history…</translation>
    </message>
    <message>
        <source>嘗試其他關鍵字</source>
        <translation>Try other keywords</translation>
    </message>
    <message>
        <source>尚無紀錄</source>
        <translation>No History Yet</translation>
    </message>
    <message>
        <source>口述紀錄會顯示在這裡</source>
        <translation>Your dictations will appear here</translation>
    </message>
    <message>
        <source>確定要清除所有歷史紀錄？</source>
        <translation>Clear all history?</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>保留 30 天</source>
        <translation>Keep 30 Days</translation>
    </message>
    <message>
        <source>保留 60 天</source>
        <translation>Keep 60 Days</translation>
    </message>
    <message>
        <source>保留 90 天</source>
        <translation>Keep 90 Days</translation>
    </message>
    <message>
        <source>複製</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>已複製</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>終端機</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>← 打開這個</source>
        <translation>← Turn this on</translation>
    </message>
    <message>
        <source>測試快捷鍵・1／2</source>
        <translation>Test Hotkey · 1/2</translation>
    </message>
    <message>
        <source>測試快捷鍵・2／2</source>
        <translation>Test Hotkey · 2/2</translation>
    </message>
    <message>
        <source>先開啟
輔助使用。</source>
        <translation>First, turn on
Accessibility.</translation>
    </message>
    <message>
        <source>按一下 %1，
試試看。</source>
        <translation>Press %1
to try it.</translation>
    </message>
    <message>
        <source>收到了，
可以開始用了。</source>
        <translation>Got it,
you're ready to go.</translation>
    </message>
    <message>
        <source>按下你想用的
新快捷鍵。</source>
        <translation>Press the new
hotkey you want.</translation>
    </message>
    <message>
        <source>Murvo Voice 需要這個權限，才能收到快捷鍵，並把文字貼到游標位置。</source>
        <translation>Murvo Voice needs this permission to receive the hotkey and paste text at your cursor.</translation>
    </message>
    <message>
        <source>Murvo Voice 要靠它讀取游標所在的欄位與選取的文字。</source>
        <translation>Murvo Voice uses it to read the field at your cursor and the text you select.</translation>
    </message>
    <message>
        <source>按下後，右邊會出現『聆聽中』，表示 Murvo Voice 收到了。</source>
        <translation>When you press it, “Listening” appears on the right: Murvo Voice got it.</translation>
    </message>
    <message>
        <source>在任何 App 按一下 %1 開始說話，再按一下就出字。</source>
        <translation>In any app, press %1 to start talking, and press again for the text.</translation>
    </message>
    <message>
        <source>重新開啟登入</source>
        <translation>Reopen Sign-In</translation>
    </message>
    <message>
        <source>使用 Google 繼續</source>
        <translation>Continue with Google</translation>
    </message>
    <message>
        <source>請在瀏覽器完成登入，再回到這裡。</source>
        <translation>Finish signing in in your browser, then come back here.</translation>
    </message>
    <message>
        <source>只用 Google 驗證身分，不會存取你的文件或郵件。</source>
        <translation>Google only confirms who you are; your files and mail are never accessed.</translation>
    </message>
    <message>
        <source>沒聽到聲音，請再試一次。</source>
        <translation>No speech heard. Please try again.</translation>
    </message>
    <message>
        <source>錄音沒有完成，請再試一次。</source>
        <translation>The recording didn't finish. Please try again.</translation>
    </message>
    <message>
        <source>連線未完成，請再試一次。</source>
        <translation>The connection didn't go through. Please try again.</translation>
    </message>
    <message>
        <source>選擇工具</source>
        <translation>Choose a Tool</translation>
    </message>
    <message>
        <source>登入 Murvo</source>
        <translation>Sign In to Murvo</translation>
    </message>
    <message>
        <source>說出第一句</source>
        <translation>Say Your First Line</translation>
    </message>
    <message>
        <source>更懂你的工作</source>
        <translation>Fit Your Work</translation>
    </message>
    <message>
        <source>測試快捷鍵</source>
        <translation>Test Hotkey</translation>
    </message>
    <message>
        <source>開始體驗</source>
        <translation>Get Started</translation>
    </message>
    <message>
        <source>繼續</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>完成設定，啟用快捷鍵</source>
        <translation>Finish Setup and Turn On the Hotkey</translation>
    </message>
    <message>
        <source>字典</source>
        <translation>Dictionary</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>Modes</translation>
    </message>
    <message>
        <source>畫面輔助</source>
        <translation>Screen context</translation>
    </message>
    <message>
        <source>加一次，之後每次都寫對</source>
        <translation>Add it once, right every time</translation>
    </message>
    <message>
        <source>同一句話，換不同輸出</source>
        <translation>One sentence, different outputs</translation>
    </message>
    <message>
        <source>看見你螢幕上的字，再潤飾</source>
        <translation>Polishes with your screen</translation>
    </message>
    <message>
        <source>示例</source>
        <translation>Example</translation>
    </message>
    <message>
        <source>你說</source>
        <translation>You said</translation>
    </message>
    <message>
        <source>寫出來</source>
        <translation>Written</translation>
    </message>
    <message>
        <source>重看示例</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>「先修露瑪套件的登入，就是 use auth session 那段，再補測試，今天先不要上線。」</source>
        <translation>“Fix the Luma kit login first, the use auth session part, then add tests, and don't deploy today.”</translation>
    </message>
    <message>
        <source>先修露瑪套件的登入，就是 use auth session 那段，再補上測試。今天暫不上線。</source>
        <translation>Fix the Luma kit login first (the use auth session part), then add tests. No deploy today.</translation>
    </message>
    <message>
        <source>先修 LumaKit 的登入，就是 useAuthSession 那段，再補上測試。今天暫不上線。</source>
        <translation>Fix the LumaKit login first (the useAuthSession part), then add tests. No deploy today.</translation>
    </message>
    <message>
        <source>先修 LumaKit 的登入，就是 use auth session 那段，再補上測試。今天暫不上線。</source>
        <translation>Fix the LumaKit login first (the use auth session part), then add tests. No deploy today.</translation>
    </message>
    <message>
        <source>畫面</source>
        <translation>Screen</translation>
    </message>
    <message>
        <source>示意編輯器：lumakit 的 auth.ts</source>
        <translation>Sample editor: auth.ts of lumakit</translation>
    </message>
    <message>
        <source>// LumaKit 登入狀態</source>
        <translation>// LumaKit sign-in state</translation>
    </message>
    <message>
        <source>畫面輔助關閉中</source>
        <translation>Screen context is off</translation>
    </message>
    <message>
        <source>關閉時，只聽得到聲音</source>
        <translation>When off, only your voice is heard</translation>
    </message>
    <message>
        <source>讀取畫面中…</source>
        <translation>Reading the screen…</translation>
    </message>
    <message>
        <source>從畫面讀到：</source>
        <translation>Read from the screen:</translation>
    </message>
    <message>
        <source>開啟畫面輔助，再寫一次</source>
        <translation>Turn on screen context and write again</translation>
    </message>
    <message>
        <source>我的字典</source>
        <translation>My dictionary</translation>
    </message>
    <message>
        <source>%1 個詞</source>
        <translation>%1 words</translation>
    </message>
    <message>
        <source>建議加入</source>
        <translation>Suggested</translation>
    </message>
    <message>
        <source>剛加入</source>
        <translation>Just added</translation>
    </message>
    <message>
        <source>「露瑪套件」寫錯了。把正確名稱加進字典：</source>
        <translation>“Luma kit” is wrong. Add the right name to the dictionary:</translation>
    </message>
    <message>
        <source>use auth session 不在字典裡？畫面輔助會從螢幕讀到它。</source>
        <translation>use auth session isn't in the dictionary? Screen context reads it from your screen.</translation>
    </message>
    <message>
        <source>把 LumaKit 加入字典</source>
        <translation>Add LumaKit to the dictionary</translation>
    </message>
    <message>
        <source>你說（同一句）</source>
        <translation>You said (one sentence)</translation>
    </message>
    <message>
        <source>「先修 LumaKit 的登入，就是 useAuthSession 那段，再補測試，今天先不要上線。」</source>
        <translation>“Fix the LumaKit login first, the useAuthSession part, then add tests, and don't deploy today.”</translation>
    </message>
    <message>
        <source>原文</source>
        <translation>As said</translation>
    </message>
    <message>
        <source>英文</source>
        <translation>English</translation>
    </message>
    <message>
        <source>條列</source>
        <translation>Bullets</translation>
    </message>
    <message>
        <source>．直接送出</source>
        <translation>．sent as is</translation>
    </message>
    <message>
        <source>．給國外同事</source>
        <translation>．for overseas colleagues</translation>
    </message>
    <message>
        <source>．交辦事項</source>
        <translation>．to-do items</translation>
    </message>
    <message>
        <source>先修 LumaKit 的登入（useAuthSession 那段），再補上測試。今天暫不上線。</source>
        <translation>Fix the LumaKit login first (the useAuthSession part), then add tests. No deploy today.</translation>
    </message>
    <message>
        <source>Fix the LumaKit login in useAuthSession first, then add tests. No deploy today.</source>
        <translation>Fix the LumaKit login in useAuthSession first, then add tests. No deploy today.</translation>
    </message>
    <message>
        <source>• 修正 LumaKit 登入（useAuthSession）
• 補上測試
• 今天暫不上線</source>
        <translation>• Fix the LumaKit login (useAuthSession)
• Add tests
• No deploy today</translation>
    </message>
    <message>
        <source>點上方的「原文」看結果</source>
        <translation>Tap “As said” above to see the result</translation>
    </message>
    <message>
        <source>點上方的「英文」看結果</source>
        <translation>Tap “English” above to see the result</translation>
    </message>
    <message>
        <source>點上方的「條列」看結果</source>
        <translation>Tap “Bullets” above to see the result</translation>
    </message>
    <message>
        <source>送到 %1 的是這段</source>
        <translation>This goes to %1</translation>
    </message>
    <message>
        <source>重新辨識</source>
        <translation>Recognize Again</translation>
    </message>
    <message>
        <source>為不同場景設定專屬的語氣、格式與用語</source>
        <translation>Set the tone, format and wording for each situation</translation>
    </message>
    <message>
        <source>自訂模式</source>
        <translation>Custom Mode</translation>
    </message>
    <message>
        <source>依場景自訂你的語音輸入風格</source>
        <translation>Tailor your dictation style to each situation</translation>
    </message>
    <message>
        <source>為不同 App 或情境設定專屬的語氣、格式與用語</source>
        <translation>Set the tone, format and wording for each app or situation</translation>
    </message>
    <message>
        <source>搜尋模式…</source>
        <translation>Search modes…</translation>
    </message>
    <message>
        <source>我的模式</source>
        <translation>My Modes</translation>
    </message>
    <message>
        <source>從模板快速開始</source>
        <translation>Start Quickly from a Template</translation>
    </message>
    <message>
        <source>從模板建立</source>
        <translation>Create from a Template</translation>
    </message>
    <message>
        <source>編輯</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>停用</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>啟用</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>取消預設</source>
        <translation>Remove as Default</translation>
    </message>
    <message>
        <source>設為預設</source>
        <translation>Set as Default</translation>
    </message>
    <message>
        <source>新增單字</source>
        <translation>Add Word</translation>
    </message>
    <message>
        <source>加入專有名詞並分類，提升語音辨識準確度</source>
        <translation>Add proper nouns and sort them into categories to make recognition more accurate</translation>
    </message>
    <message>
        <source>搜尋詞彙…</source>
        <translation>Search words…</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>未分類</source>
        <translation>Uncategorized</translation>
    </message>
    <message>
        <source>新增分類</source>
        <translation>Add Category</translation>
    </message>
    <message>
        <source>編輯名稱</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>刪除分類</source>
        <translation>Delete Category</translation>
    </message>
    <message>
        <source>分類</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>刪除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>暫停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>名稱寫對</source>
        <translation>Names spelled right</translation>
    </message>
    <message>
        <source>換輸出形式</source>
        <translation>Change the output</translation>
    </message>
    <message>
        <source>參考螢幕</source>
        <translation>Reads the screen</translation>
    </message>
    <message>
        <source>讓專有名詞寫對。</source>
        <translation>Get proper names right.</translation>
    </message>
    <message>
        <source>同一句話，換不同輸出。</source>
        <translation>One sentence, different outputs.</translation>
    </message>
    <message>
        <source>看見你螢幕上的字再潤飾。</source>
        <translation>Polished with the words on your screen in view.</translation>
    </message>
    <message>
        <source>常用的名稱加一次，之後每次都寫對。</source>
        <translation>Add a name you use once, and it's right every time after.</translation>
    </message>
    <message>
        <source>原文、英文、條列，說完自動套用。</source>
        <translation>As said, in English or as bullets, applied as you finish.</translation>
    </message>
    <message>
        <source>畫面上的名稱不必先加進字典也能寫對。</source>
        <translation>Names on screen come out right without adding them first.</translation>
    </message>
    <message>
        <source>完成後，到側欄「字典」加入第一個詞。</source>
        <translation>When you're done, add your first word under “Dictionary” in the sidebar.</translation>
    </message>
    <message>
        <source>完成後，到側欄「模式」設定你的輸出方式。</source>
        <translation>When you're done, set up your output under “Modes” in the sidebar.</translation>
    </message>
    <message>
        <source>可在設定中隨時關閉。</source>
        <translation>You can turn it off in Settings at any time.</translation>
    </message>
    <message>
        <source>這就是你的
第一段 prompt。</source>
        <translation>That's your
first prompt.</translation>
    </message>
    <message>
        <source>有什麼想改的？
直接說。</source>
        <translation>Something to change?
Just say it.</translation>
    </message>
    <message>
        <source>例如：幫我做一個作品集首頁，用 Next.js，風格簡潔一點。</source>
        <translation>For example: build me a portfolio home page in Next.js, with a clean style.</translation>
    </message>
    <message>
        <source>也可以按 %1。</source>
        <translation>You can also press %1.</translation>
    </message>
    <message>
        <source>正在聽。說完按膠囊右側的勾勾。</source>
        <translation>Listening. When you're done, press the check mark on the capsule.</translation>
    </message>
    <message>
        <source>正在把你的話整理成文字。</source>
        <translation>Turning what you said into text.</translation>
    </message>
    <message>
        <source>下一步，把這個用法帶進你慣用的 AI 工具。</source>
        <translation>Next, take this into the AI tool you use.</translation>
    </message>
    <message>
        <source>已保留辨識文字，這次未完成整理。</source>
        <translation>The recognized text was kept; it couldn't be polished this time.</translation>
    </message>
    <message>
        <source>開始錄音</source>
        <translation>Start Recording</translation>
    </message>
    <message>
        <source>結束錄音</source>
        <translation>Stop Recording</translation>
    </message>
    <message>
        <source>整理中</source>
        <translation>Polishing</translation>
    </message>
    <message>
        <source>再試一次</source>
        <translation>Try Again</translation>
    </message>
    <message>
        <source>輔助使用已開啟</source>
        <translation>Accessibility is on</translation>
    </message>
    <message>
        <source>快捷鍵正常</source>
        <translation>The hotkey works</translation>
    </message>
    <message>
        <source>等待按鍵⋯</source>
        <translation>Waiting for a key⋯</translation>
    </message>
    <message>
        <source>按了 Fn 沒反應？</source>
        <translation>Nothing happens with Fn?</translation>
    </message>
    <message>
        <source>換一個快捷鍵</source>
        <translation>Another Hotkey</translation>
    </message>
    <message>
        <source>按下快捷鍵</source>
        <translation>Press a hotkey</translation>
    </message>
    <message>
        <source>點一下可更換。</source>
        <translation>Click to change.</translation>
    </message>
    <message>
        <source>按下快捷鍵，
說完就寫好。</source>
        <translation>Press the hotkey,
and it's written as you finish.</translation>
    </message>
    <message>
        <source>口語自動整理成通順文字，直接放進游標位置。</source>
        <translation>Speech becomes clean text, placed right at your cursor.</translation>
    </message>
    <message>
        <source>使用其他帳號</source>
        <translation>Use Another Account</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>跳過</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>讓 Murvo Voice，
更懂你的工作。</source>
        <translation>Let Murvo Voice
fit your work.</translation>
    </message>
    <message>
        <source>點一下，看見你的文字可以怎麼變。</source>
        <translation>Click to see how your text can change.</translation>
    </message>
    <message>
        <source>已啟用</source>
        <translation>On</translation>
    </message>
    <message>
        <source>設定畫面輔助</source>
        <translation>Set Up Screen Context</translation>
    </message>
    <message>
        <source>說說你正在做的東西，或下一個想加的功能。</source>
        <translation>Talk about what you're building, or the next feature you want.</translation>
    </message>
    <message>
        <source>我用其他工具</source>
        <translation>I use another tool</translation>
    </message>
    <message>
        <source>開始設定</source>
        <translation>Get Set Up</translation>
    </message>
    <message>
        <source>你在哪裡，
把想法做出來？</source>
        <translation>Where do you turn
ideas into things?</translation>
    </message>
    <message>
        <source>選一個你常用的工具，我們一起走過第一次。</source>
        <translation>Pick the tool you use most, and we'll walk through the first time together.</translation>
    </message>
    <message>
        <source>Murvo Voice 跟著你的游標，在不同 App 都能用。</source>
        <translation>Murvo Voice follows your cursor and works in any app.</translation>
    </message>
    <message>
        <source>用 %1 開始</source>
        <translation>Start with %1</translation>
    </message>
    <message>
        <source>保存錄音到歷史紀錄</source>
        <translation>Keep Recordings in History</translation>
    </message>
    <message>
        <source>可在歷史紀錄中播放錄音和重新辨識，每段約 2-3 MB</source>
        <translation>Lets you play and re-recognize recordings in History; about 2–3 MB each</translation>
    </message>
    <message>
        <source>歷史紀錄保留</source>
        <translation>Keep History For</translation>
    </message>
    <message>
        <source>超過期限的紀錄與錄音檔將在啟動時自動刪除</source>
        <translation>Older records and recordings are deleted automatically at launch</translation>
    </message>
    <message>
        <source>%1 天</source>
        <translation>%1 days</translation>
    </message>
    <message>
        <source>權限</source>
        <translation>Permissions</translation>
    </message>
    <message>
        <source>輔助使用（文字插入）</source>
        <translation>Accessibility (Text Insertion)</translation>
    </message>
    <message>
        <source>螢幕錄製（螢幕上下文）</source>
        <translation>Screen Recording (Screen Context)</translation>
    </message>
    <message>
        <source>無修飾鍵</source>
        <translation>No Modifier</translation>
    </message>
    <message>
        <source>關閉</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>移除 %1</source>
        <translation>Remove %1</translation>
    </message>
    <message>
        <source>關閉視窗</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>選擇圖示</source>
        <translation>Choose icon</translation>
    </message>
    <message>
        <source>圖示 %1</source>
        <translation>Icon %1</translation>
    </message>
    <message>
        <source>清除搜尋</source>
        <translation>Clear search</translation>
    </message>
    <message>
        <source>更多操作</source>
        <translation>More actions</translation>
    </message>
    <message>
        <source>新增 App</source>
        <translation>Add app</translation>
    </message>
    <message>
        <source>新增 URL</source>
        <translation>Add URL</translation>
    </message>
    <message>
        <source>播放進度</source>
        <translation>Playback position</translation>
    </message>
    <message>
        <source>還原預設</source>
        <translation>Restore default</translation>
    </message>
    <message>
        <source>通知未開啟，收不到即刻警示</source>
        <translation>Notifications are off, so alerts cannot reach you</translation>
    </message>
    <message>
        <source>其他 App 佔用安全輸入、快捷鍵失效時立即通知你</source>
        <translation>Notifies you at once when another app holds secure input and the hotkey stops working</translation>
    </message>
    <message>
        <source>不調整</source>
        <translation>Unchanged</translation>
    </message>
    <message>
        <source>維持原本的音量</source>
        <translation>Keeps the volume as it is</translation>
    </message>
    <message>
        <source>低音量</source>
        <translation>Lower Volume</translation>
    </message>
    <message>
        <source>錄音時把音量調低，結束後還原</source>
        <translation>Turns the volume down while recording and restores it afterwards</translation>
    </message>
    <message>
        <source>靜音</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>錄音時靜音，結束後還原</source>
        <translation>Mutes while recording and restores afterwards</translation>
    </message>
    <message>
        <source>淺色</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>深色</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>確定要刪除「%1」？</source>
        <translation>Delete “%1”?</translation>
    </message>
    <message>
        <source>新模式</source>
        <translation>New Mode</translation>
    </message>
    <message>
        <source>模式名稱</source>
        <translation>Mode Name</translation>
    </message>
    <message>
        <source>輸入名稱…</source>
        <translation>Enter a name…</translation>
    </message>
    <message>
        <source>口說語言</source>
        <translation>Spoken Language</translation>
    </message>
    <message>
        <source>跟隨全域</source>
        <translation>Follow Global</translation>
    </message>
    <message>
        <source>輸出語言</source>
        <translation>Output Language</translation>
    </message>
    <message>
        <source>翻譯</source>
        <translation>Translate</translation>
    </message>
    <message>
        <source>自訂指令</source>
        <translation>Custom Instructions</translation>
    </message>
    <message>
        <source>App 綁定</source>
        <translation>App Bindings</translation>
    </message>
    <message>
        <source>輸入詞彙</source>
        <translation>Enter a word</translation>
    </message>
    <message>
        <source>新增</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>URL 綁定</source>
        <translation>URL Bindings</translation>
    </message>
    <message>
        <source>例如 mail.google.com</source>
        <translation>e.g. mail.google.com</translation>
    </message>
    <message>
        <source>在指定 App 或指定網址使用時啟用（任一符合即可）</source>
        <translation>Active in the chosen apps or on the chosen sites (either one is enough)</translation>
    </message>
    <message>
        <source>在指定 App 中啟用（不限網址）</source>
        <translation>Active in the chosen apps (on any site)</translation>
    </message>
    <message>
        <source>在任何瀏覽器開啟指定網址時啟用</source>
        <translation>Active when any browser shows the chosen sites</translation>
    </message>
    <message>
        <source>設為預設模式</source>
        <translation>Default Mode</translation>
    </message>
    <message>
        <source>變更尚未儲存</source>
        <translation>Changes not saved yet</translation>
    </message>
    <message>
        <source>模板預覽</source>
        <translation>Template Preview</translation>
    </message>
    <message>
        <source>語言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>套用後可新增 App 綁定</source>
        <translation>Add app bindings after applying</translation>
    </message>
    <message>
        <source>套用後可新增 URL 綁定</source>
        <translation>Add URL bindings after applying</translation>
    </message>
    <message>
        <source>套用後可自由編輯所有設定</source>
        <translation>Every setting can be edited after applying</translation>
    </message>
    <message>
        <source>套用模板</source>
        <translation>Apply Template</translation>
    </message>
    <message>
        <source>搜尋 App…</source>
        <translation>Search apps…</translation>
    </message>
    <message>
        <source>搜尋「%1」</source>
        <translation>Search “%1”</translation>
    </message>
    <message>
        <source>分類讓詞彙更好管理</source>
        <translation>Categories keep your words organized</translation>
    </message>
    <message>
        <source>拖曳詞彙到此分類，或新增時選擇分類</source>
        <translation>Drag words onto this category, or choose it when adding a word</translation>
    </message>
    <message>
        <source>讓語音辨識認得你的專屬詞彙</source>
        <translation>Teach speech recognition your own words</translation>
    </message>
    <message>
        <source>加入品牌名、人名、專業術語等，提升辨識準確度</source>
        <translation>Add brand names, people's names, technical terms and more to improve accuracy</translation>
    </message>
    <message>
        <source>最新優先</source>
        <translation>Newest First</translation>
    </message>
    <message>
        <source>最舊優先</source>
        <translation>Oldest First</translation>
    </message>
    <message>
        <source>名稱 A → Z</source>
        <translation>Name A → Z</translation>
    </message>
    <message>
        <source>名稱 Z → A</source>
        <translation>Name Z → A</translation>
    </message>
    <message>
        <source>變更無法儲存，請再試一次</source>
        <translation>The change could not be saved. Please try again.</translation>
    </message>
    <message>
        <source>字典裡已經有這個詞彙</source>
        <translation>This word is already in the dictionary.</translation>
    </message>
    <message>
        <source>已經有這個名稱的分類</source>
        <translation>There is already a category with this name.</translation>
    </message>
    <message>
        <source>使用系統預設麥克風</source>
        <translation>Use the system default microphone</translation>
    </message>
    <message>
        <source>裝置未連線</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>內建麥克風</source>
        <translation>Built-in microphone</translation>
    </message>
    <message>
        <source>藍牙麥克風</source>
        <translation>Bluetooth microphone</translation>
    </message>
    <message>
        <source>外部麥克風</source>
        <translation>External microphone</translation>
    </message>
    <message>
        <source>正在登出…</source>
        <translation>Signing out…</translation>
    </message>
    <message>
        <source>仍要登出並捨棄 %1 項未傳送的變更？</source>
        <translation>Sign out anyway and discard %1 unsent changes?</translation>
    </message>
    <message>
        <source>這些變更無法傳送到 Murvo 服務，可能是目前沒有網路連線。登出會刪除這台電腦上的字典與模式，這些變更將會遺失。保持登入的話，變更會在連線恢復後自動上傳。</source>
        <translation>These changes could not be sent to the Murvo service; you may be offline. Signing out deletes the dictionary and modes on this computer, and these changes will be lost. If you stay signed in, they are uploaded automatically once the connection is back.</translation>
    </message>
    <message>
        <source>登出並捨棄變更</source>
        <translation>Sign Out and Discard Changes</translation>
    </message>
    <message>
        <source>保持登入</source>
        <translation>Stay Signed In</translation>
    </message>
    <message>
        <source>服務暫時無法使用（HTTP %1）</source>
        <translation>The service is unavailable for now (HTTP %1)</translation>
    </message>
    <message>
        <source>服務拒絕了這個請求（HTTP %1）</source>
        <translation>The service refused this request (HTTP %1)</translation>
    </message>
    <message>
        <source>與服務的連線中斷</source>
        <translation>The connection to the service was lost</translation>
    </message>
    <message>
        <source>登入已過期，請重新登入</source>
        <translation>Your sign-in has expired. Please sign in again</translation>
    </message>
    <message>
        <source>請求太頻繁，請稍後再試</source>
        <translation>Too many requests. Please try again later</translation>
    </message>
    <message>
        <source>服務回覆無法解讀</source>
        <translation>The service's reply could not be read</translation>
    </message>
    <message>
        <source>無法連線到服務</source>
        <translation>Cannot connect to the service</translation>
    </message>
    <message>
        <source>服務回應逾時</source>
        <translation>The service took too long to answer</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>處理失敗</source>
        <translation>Processing failed</translation>
    </message>
    <message>
        <source>處理未完成</source>
        <translation>Processing did not finish</translation>
    </message>
    <message>
        <source>處理失敗，可重新處理錄音</source>
        <translation>Processing failed; the recording can be processed again</translation>
    </message>
    <message>
        <source>重新處理失敗，已保留原本的文字</source>
        <translation>Re-processing failed; the previous text was kept</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：「%1」占用安全輸入，先結束它再試</source>
        <translation>⚠️ Shortcut unavailable: “%1” holds secure input; quit it and try again</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：背景 App 占用安全輸入，先結束瀏覽器再試</source>
        <translation>⚠️ Shortcut unavailable: a background app holds secure input; quit your browser and try again</translation>
    </message>
    <message>
        <source>回到自動配對</source>
        <translation>Back to Automatic</translation>
    </message>
    <message>
        <source>沒有可用模式</source>
        <translation>No modes available</translation>
    </message>
    <message>
        <source>「%1」正在使用安全鍵盤輸入，關閉它的密碼視窗即可恢復</source>
        <translation>“%1” is using secure keyboard input; close its password window to restore</translation>
    </message>
    <message>
        <source>前往處理</source>
        <translation>Fix It</translation>
    </message>
    <message>
        <source>· 手動</source>
        <translation>· Manual</translation>
    </message>
    <message>
        <source>處理中</source>
        <translation>Processing</translation>
    </message>
    <message>
        <source>完成並插入</source>
        <translation>Done &amp; Insert</translation>
    </message>
    <message>
        <source>送出並插入</source>
        <translation>Send &amp; Insert</translation>
    </message>
    <message>
        <source>改寫選取文字</source>
        <translation>Rewrite Selection</translation>
    </message>
    <message>
        <source>無模式</source>
        <translation>No Mode</translation>
    </message>
    <message>
        <source>輸入文字，按 Enter 送出</source>
        <translation>Type, then press Enter to send</translation>
    </message>
    <message>
        <source>「%1」會讓這組按鍵在所有 App 都打不出字，請搭配 Ctrl、Alt 或 Super。F1〜F20 可以單按。</source>
        <translation>“%1” alone would stop that key from typing in every app; add Ctrl, Alt or Super. F1–F20 work alone.</translation>
    </message>
    <message>
        <source>「%1」是複製、貼上等編輯快捷鍵，設成錄音鍵會讓它在所有 App 失效，請換一組。</source>
        <translation>“%1” is an editing shortcut such as copy or paste; as the recording key it would stop working in every app. Choose another.</translation>
    </message>
    <message>
        <source>「%1」是結束、關閉、切換 App 等系統快捷鍵，設成錄音鍵會讓它在所有 App 失效，請換一組。</source>
        <translation>“%1” is a system shortcut for quitting, closing or switching apps; as the recording key it would stop working in every app. Choose another.</translation>
    </message>
    <message>
        <source>「%1」是錄音中切換模式的按鍵，設成錄音鍵後再按它只會切換模式、無法結束錄音。請換一組，或在「錄音中切換模式快捷鍵」改用其他修飾鍵。</source>
        <translation>“%1” switches the mode while recording; as the recording key, pressing it again would only switch the mode and never end the recording. Choose another, or pick another modifier under “Mode Switch Keys While Recording”.</translation>
    </message>
    <message>
        <source>「%1」用到錄音中取消錄音的 Esc，設成錄音鍵後再按它會取消錄音而不是結束，請換一組。</source>
        <translation>“%1” uses Esc, which cancels a recording; as the recording key, pressing it again would cancel the recording instead of ending it. Choose another.</translation>
    </message>
    <message>
        <source>此按鍵是媒體功能鍵，使用時會同時觸發系統功能（如調整音量、亮度）。建議改用 F1〜F20 或其他組合。</source>
        <translation>This is a media key: pressing it also triggers a system function (volume, brightness). Use F1–F20 or another combination instead.</translation>
    </message>
    <message>
        <source>此快捷鍵與系統預設 %1 衝突</source>
        <translation>This shortcut conflicts with the system's %1</translation>
    </message>
    <message>
        <source>這顆按鍵送出的是媒體鍵訊號（亮度／音量／播放），無法設為快捷鍵。請改用一般按鍵，或搭配 Ctrl／Alt／Super 等組合鍵。</source>
        <translation>This key sends a media signal (brightness, volume, playback) and can't be a shortcut. Use an ordinary key, or combine with Ctrl, Alt or Super.</translation>
    </message>
    <message>
        <source>快捷鍵暫時失效</source>
        <translation>Shortcut temporarily unavailable</translation>
    </message>
    <message>
        <source>「%1」正在使用安全鍵盤輸入，關閉它的密碼視窗即可恢復。點擊前往處理。</source>
        <translation>“%1” is using secure keyboard input; close its password window to restore. Click to fix it.</translation>
    </message>
    <message>
        <source>請把游標點離密碼欄，或重啟該 App。</source>
        <translation>Click out of the password field, or restart that app.</translation>
    </message>
    <message>
        <source>登入視窗佔著安全鍵盤輸入，快捷鍵暫時失效。鎖定螢幕再解鎖即可恢復；還是不行就登出再登入。</source>
        <translation>The login window holds secure keyboard input, so the shortcut is paused. Lock the screen and unlock it to restore; if that fails, log out and back in.</translation>
    </message>
    <message>
        <source>佔用者已結束，系統殘留鎖，請鎖定螢幕再解鎖；還在就登出再登入。</source>
        <translation>The holder has quit but a stale lock remains. Lock the screen and unlock it; if it stays, log out and back in.</translation>
    </message>
    <message>
        <source>有 App 正在背景使用安全鍵盤輸入（系統無法正確指名）。依序試試：① 關掉 Chrome 等瀏覽器裡有密碼欄的分頁，或密碼管理器的填入框 ② 結束瀏覽器再重新打開 ③ 鎖定螢幕後重新解鎖。</source>
        <translation>An app in the background is using secure keyboard input (the system can't say which). Try in order: ① close browser tabs with a password field, or a password manager's fill-in box ② quit the browser and reopen it ③ lock the screen and unlock it.</translation>
    </message>
    <message>
        <source>另一個 App</source>
        <translation>Another app</translation>
    </message>
    <message>
        <source>登入視窗</source>
        <translation>The login window</translation>
    </message>
    <message>
        <source>系統殘留鎖</source>
        <translation>A stale system lock</translation>
    </message>
    <message>
        <source>選取文字超過 1000 字，無法改寫</source>
        <translation>The selection is over 1000 characters and can't be rewritten</translation>
    </message>
    <message>
        <source>改寫失敗，原文未變更</source>
        <translation>Rewrite failed; the original text is unchanged</translation>
    </message>
    <message>
        <source>伺服器尚未支援改寫，原文未變更</source>
        <translation>The server doesn't support rewriting yet; the original text is unchanged</translation>
    </message>
    <message>
        <source>找不到可用的麥克風</source>
        <translation>No microphone found</translation>
    </message>
    <message>
        <source>沒有聽到說話內容</source>
        <translation>No speech was heard</translation>
    </message>
    <message>
        <source>講話有點小聲，靠近麥克風一點</source>
        <translation>A bit quiet. Move closer to the microphone</translation>
    </message>
    <message>
        <source>麥克風中斷了，已保留錄到的內容</source>
        <translation>The microphone was disconnected; what was recorded is kept</translation>
    </message>
    <message>
        <source>麥克風中斷了，沒有錄到可保留的內容</source>
        <translation>The microphone was disconnected; nothing was recorded to keep</translation>
    </message>
    <message>
        <source>請先登入</source>
        <translation>Please sign in first</translation>
    </message>
    <message>
        <source>登入以使用語音輸入功能</source>
        <translation>Sign in to use voice input</translation>
    </message>
    <message>
        <source>需要重新啟動</source>
        <translation>Restart Required</translation>
    </message>
    <message>
        <source>需要更新</source>
        <translation>Update Required</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>需要輔助使用權限</source>
        <translation>Accessibility Needed</translation>
    </message>
    <message>
        <source>快捷鍵與文字插入需要此權限</source>
        <translation>The shortcut and text insertion need it</translation>
    </message>
    <message>
        <source>已切換 App，文字已複製，不確定是否已貼上</source>
        <translation>You switched apps; the text is copied but may not have been pasted</translation>
    </message>
    <message>
        <source>已切換 App，文字已複製</source>
        <translation>You switched apps; the text is copied</translation>
    </message>
    <message>
        <source>錯誤：%1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>網路錯誤：%1</source>
        <translation>Network error: %1</translation>
    </message>
    <message>
        <source>伺服器回傳空結果</source>
        <translation>The server returned an empty result</translation>
    </message>
    <message>
        <source>露瑪套件</source>
        <translation>Luma kit</translation>
    </message>
    <message>
        <source>桌面　›　輔助使用介面（AT-SPI）</source>
        <translation>Desktop  ›  Accessibility interface (AT-SPI)</translation>
    </message>
    <message>
        <source>字/分</source>
        <translation>chars/min</translation>
    </message>
    <message>
        <source>首頁</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>帳戶設定</source>
        <translation>Account Settings</translation>
    </message>
    <message>
        <source>可以單按 F1〜F20 或右邊 Ctrl，或搭配 Ctrl、Alt、Super。</source>
        <translation>Press F1–F20 or Right Ctrl alone, or combine with Ctrl, Alt or Super.</translation>
    </message>
    <message>
        <source>可以單按 F1〜F20，或搭配 Ctrl、Alt、Super。</source>
        <translation>Press F1–F20 alone, or combine with Ctrl, Alt or Super.</translation>
    </message>
    <message>
        <source>需要麥克風才能錄音。在音效設定中確認麥克風已接上、沒有靜音。</source>
        <translation>Recording needs a microphone. In the sound settings, check that it is connected and not muted.</translation>
    </message>
    <message>
        <source>需要麥克風才能錄音。請確認麥克風已接上，且在桌面的音效設定中沒有靜音，再試一次。</source>
        <translation>Recording needs a microphone. Check that it is connected and not muted in the desktop's sound settings, then try again.</translation>
    </message>
    <message>
        <source>開啟音效設定</source>
        <translation>Open Sound Settings</translation>
    </message>
    <message>
        <source>開啟輔助使用介面</source>
        <translation>Turn On Accessibility</translation>
    </message>
    <message>
        <source>按下按鈕會開啟桌面的輔助使用介面，開啟後會自動進到下一步。</source>
        <translation>The button turns on the desktop's accessibility interface; once it is on, you move to the next step.</translation>
    </message>
    <message>
        <source>Fn 鍵由鍵盤自己處理，不會傳給電腦，換一個快捷鍵就能用。</source>
        <translation>The keyboard handles Fn itself and never sends it to the computer; pick another shortcut.</translation>
    </message>
    <message>
        <source>改用右邊 Ctrl</source>
        <translation>Use Right Ctrl</translation>
    </message>
    <message>
        <source>保留 %1 天</source>
        <translation>Keep %1 days</translation>
    </message>
    <message>
        <source>其他 App（如密碼視窗）獨占鍵盤導致快捷鍵暫時失效時，Murvo Voice 會立即通知你，並在系統匣圖示顯示紅點警示。</source>
        <translation>When another app (such as a password prompt) takes the whole keyboard and the shortcut stops working, Murvo Voice tells you at once and shows a red dot on its tray icon.</translation>
    </message>
    <message>
        <source>想讓警示停留到手動關閉：在桌面的通知設定中讓 Murvo Voice 的通知不自動消失</source>
        <translation>To keep the alert until you close it: in the desktop's notification settings, keep Murvo Voice notifications from expiring</translation>
    </message>
    <message>
        <source>按下快捷鍵前的聲音也能收進來，第一個字不會被吃掉。聲音只暫存在記憶體最近 1 秒，不存檔也不上傳。藍牙耳機不待命，避免音樂變成單聲道低音質。</source>
        <translation>Sound from just before you press the hotkey is captured too, so the first word is never cut off. Only the last second of sound is kept in memory, never saved or uploaded. Bluetooth headsets are not kept on standby, so music does not drop to low-quality mono.</translation>
    </message>
    <message>
        <source>目前沒有可輸入的欄位，文字已複製</source>
        <translation>No text field here; the text is copied</translation>
    </message>
    <message>
        <source>這個安裝不會自行更新：請用系統的套件管理員更新 Murvo Voice，或以新版原始碼重新建置。</source>
        <translation>This installation does not update itself: update Murvo Voice with your system's package manager, or rebuild it from newer source code.</translation>
    </message>
    <message>
        <source>目前無法檢查更新</source>
        <translation>Can't Check for Updates Right Now</translation>
    </message>
    <message>
        <source>這個安裝不會自行更新</source>
        <translation>This Installation Doesn't Update Itself</translation>
    </message>
    <message>
        <source>更新程式正忙或無法連線，請稍後再試。</source>
        <translation>The updater is busy or can't connect. Please try again later.</translation>
    </message>
    <message>
        <source>Murvo Voice 的資料檔已損壞，已改用新的空白資料檔。舊的資料檔保留在：</source>
        <translation>Murvo Voice's data file was damaged, so a new, empty one is used. The old data file was kept at:</translation>
    </message>
    <message>
        <source>Murvo Voice 無法開啟它的資料檔，必須結束。請確認這個資料夾存在且可以寫入：</source>
        <translation>Murvo Voice can't open its data file and has to quit. Make sure this folder exists and can be written to:</translation>
    </message>
    <message>
        <source>Murvo Voice 無法啟動</source>
        <translation>Murvo Voice Can't Start</translation>
    </message>
    <message>
        <source>Murvo Voice 的資料檔已重建</source>
        <translation>Murvo Voice's Data File Was Rebuilt</translation>
    </message>
    <message>
        <source>診斷</source>
        <translation>Diagnostics</translation>
    </message>
    <message>
        <source>當機與停頓報告</source>
        <translation>Crash and Hang Reports</translation>
    </message>
    <message>
        <source>保存在：</source>
        <translation>Kept in: </translation>
    </message>
    <message>
        <source>打開資料夾</source>
        <translation>Open Folder</translation>
    </message>
    <message>
        <source>正在開啟瀏覽器…</source>
        <translation>Opening your browser…</translation>
    </message>
    <message>
        <source>正在等待你在瀏覽器完成登入。瀏覽器沒有開啟的話，請複製下方網址，在瀏覽器開啟。</source>
        <translation>Waiting for you to finish signing in in your browser. If no browser opened, copy the address below and open it in a browser.</translation>
    </message>
    <message>
        <source>無法開啟瀏覽器。請複製下方網址，在瀏覽器開啟並完成登入。</source>
        <translation>No browser could be opened. Copy the address below, open it in a browser and sign in there.</translation>
    </message>
    <message>
        <source>複製網址</source>
        <translation>Copy Address</translation>
    </message>
    <message>
        <source>重新開啟瀏覽器</source>
        <translation>Open Browser Again</translation>
    </message>
    <message>
        <source>取消登入</source>
        <translation>Cancel Sign-In</translation>
    </message>
    <message>
        <source>找不到系統的金鑰圈服務（Secret Service），無法保存登入資訊。這次執行期間仍保持登入，但下次啟動時需要重新登入。</source>
        <translation>No keyring service (Secret Service) was found, so your sign-in cannot be saved. You stay signed in until Murvo quits, but you will need to sign in again next time.</translation>
    </message>
    <message>
        <source>系統金鑰圈已鎖定，或解鎖被取消，無法保存登入資訊。這次執行期間仍保持登入，但下次啟動時需要重新登入。</source>
        <translation>The keyring is locked or unlocking it was cancelled, so your sign-in cannot be saved. You stay signed in until Murvo quits, but you will need to sign in again next time.</translation>
    </message>
    <message>
        <source>系統的金鑰圈服務中沒有可用的金鑰圈（建立金鑰圈的提示被關閉，或無法顯示），無法保存登入資訊。這次執行期間仍保持登入，但下次啟動時需要重新登入。</source>
        <translation>The keyring service has no keyring to keep your sign-in in (the prompt to create one was closed or could not be shown), so your sign-in cannot be saved. You stay signed in until Murvo quits, but you will need to sign in again next time.</translation>
    </message>
    <message>
        <source>無法把登入資訊寫入系統金鑰圈。這次執行期間仍保持登入，但下次啟動時需要重新登入。</source>
        <translation>Your sign-in could not be written to the keyring. You stay signed in until Murvo quits, but you will need to sign in again next time.</translation>
    </message>
</context>
</TS>
